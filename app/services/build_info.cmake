# Writes the source of the build revision. Run at every build (cmake -P) so the revision follows
# the checkout; configure_file leaves the file untouched when nothing changed, so nothing is
# recompiled then.
#   INPUT, OUTPUT, SOURCE_DIR, PROJECT_VERSION, GIT_EXECUTABLE (may be empty)
set(GIT_REVISION "Unknown")
if(GIT_EXECUTABLE)
  execute_process(
    COMMAND ${GIT_EXECUTABLE} rev-parse --short HEAD
    WORKING_DIRECTORY ${SOURCE_DIR}
    OUTPUT_VARIABLE revision
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status
    ERROR_QUIET)
  if(status EQUAL 0 AND NOT revision STREQUAL "")
    set(GIT_REVISION "${revision}")
  endif()
endif()
configure_file(${INPUT} ${OUTPUT} @ONLY)
