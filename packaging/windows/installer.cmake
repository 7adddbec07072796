# The `installer` target: the per-user setup program, built with NSIS's makensis around
# vornhall.exe (build/mingw/vornhall-setup-<version>.exe).
find_program(MAKENSIS_PROGRAM makensis)
set(VORNHALL_SETUP ${PROJECT_BINARY_DIR}/vornhall-setup-${PROJECT_VERSION}.exe)
# The program goes in without its debugging information (a tenth of its size).
set(shipped ${CMAKE_CURRENT_BINARY_DIR}/shipped/vornhall.exe)
if(MAKENSIS_PROGRAM)
  add_custom_command(
    OUTPUT ${VORNHALL_SETUP}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/shipped
    COMMAND ${CMAKE_STRIP} --strip-debug -o ${shipped} $<TARGET_FILE:vornhall>
    COMMAND ${MAKENSIS_PROGRAM} -V2 -NOCD
            -DPROGRAM=${shipped}
            -DICON=${CMAKE_CURRENT_LIST_DIR}/vornhall.ico
            -DVERSION=${PROJECT_VERSION}
            -DFILE_VERSION=${VORNHALL_FILE_VERSION_DOTS}
            -DOUTFILE=${VORNHALL_SETUP}
            ${CMAKE_CURRENT_LIST_DIR}/installer.nsi
    DEPENDS vornhall ${CMAKE_CURRENT_LIST_DIR}/installer.nsi ${CMAKE_CURRENT_LIST_DIR}/vornhall.ico
    COMMENT "Building the setup program (makensis)"
    VERBATIM)
  add_custom_target(installer DEPENDS ${VORNHALL_SETUP})
else()
  add_custom_target(installer
    COMMAND ${CMAKE_COMMAND} -E echo "makensis is missing: scripts/setup installs the nsis package"
    COMMAND ${CMAKE_COMMAND} -E false)
endif()
