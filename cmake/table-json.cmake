# A table of the program written out as JSON for the page's tests to compare their own facts with
# (the step types, the operations' names): a small tool writes the file into the build folder at
# every native build. The table is the same on every platform, so a cross build writes none.
#
#   vornhall_table_json(<tool> SOURCE <tool's .cpp> LIBRARY <library with the table>
#                       OUTPUT <file name in the build folder> COMMENT <what is written>)
function(vornhall_table_json tool)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SOURCE;LIBRARY;OUTPUT;COMMENT" "")
  if(CMAKE_CROSSCOMPILING)
    return()
  endif()
  add_executable(${tool} ${arg_SOURCE})
  target_link_libraries(${tool} PRIVATE ${arg_LIBRARY})
  set(output ${PROJECT_BINARY_DIR}/${arg_OUTPUT})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${tool} ${output}
    DEPENDS ${tool}
    COMMENT ${arg_COMMENT}
    VERBATIM)
  add_custom_target(${tool}-json ALL DEPENDS ${output})
endfunction()
