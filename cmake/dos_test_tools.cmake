# DOS programs for the tests, assembled at build time with `nasm -f bin` into
# ${DOS_TEST_TOOLS_DIR}. A tool is one .asm file; an MZ tool includes
# dos_tool.inc, which writes its header, and a .COM tool begins with `org 100h`.
#
#   add_dos_test_tool(NAME velin.exe SOURCE tail.asm [DEFINES PSP_DISTANCE=0x19 ...])
#
# NAME is the file's name in the tools folder; DEFINES become nasm -D options,
# so that one source gives several tools. Tests find the folder through the
# compile definition DOS_TEST_TOOLS_DIR (see dos_test_tools_for) and depend on
# the target dos_test_tools.
find_program(NASM nasm REQUIRED)
set(DOS_TEST_TOOLS_DIR ${CMAKE_BINARY_DIR}/dos_test_tools)
file(MAKE_DIRECTORY ${DOS_TEST_TOOLS_DIR})
if(NOT TARGET dos_test_tools)
  add_custom_target(dos_test_tools ALL)
endif()

function(add_dos_test_tool)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;SOURCE" "DEFINES")
  get_filename_component(source ${arg_SOURCE} ABSOLUTE)
  get_filename_component(folder ${source} DIRECTORY)
  set(output ${DOS_TEST_TOOLS_DIR}/${arg_NAME})
  set(defines)
  foreach(define IN LISTS arg_DEFINES)
    list(APPEND defines -D${define})
  endforeach()
  file(GLOB includes CONFIGURE_DEPENDS ${folder}/*.inc)
  add_custom_command(OUTPUT ${output}
    COMMAND ${NASM} -f bin -I ${folder}/ ${defines} -o ${output} ${source}
    DEPENDS ${source} ${includes}
    COMMENT "Assembling DOS test tool ${arg_NAME}"
    VERBATIM)
  string(MAKE_C_IDENTIFIER "dos_test_tool_${arg_NAME}" target)
  add_custom_target(${target} DEPENDS ${output})
  add_dependencies(dos_test_tools ${target})
endfunction()

# Lets test program `target` find the tools: DOS_TEST_TOOLS_DIR "<folder>".
function(dos_test_tools_for target)
  target_compile_definitions(${target} PRIVATE DOS_TEST_TOOLS_DIR="${DOS_TEST_TOOLS_DIR}")
  add_dependencies(${target} dos_test_tools)
endfunction()
