cmake_minimum_required(VERSION 3.25)
# Fails when any C++ file of ours is not as clang-format (with the .clang-format
# at the top of the tree) would write it, and names the files.
#   cmake [-DCLANG_FORMAT=clang-format] [-DROOT=top of the tree] -P tools/CheckFormat.cmake
# ./test runs it as the clang_format test.
if(NOT ROOT)
  get_filename_component(ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()
if(NOT CLANG_FORMAT)
  find_program(CLANG_FORMAT clang-format REQUIRED)
endif()

set(files "")
foreach(dir app assets bench engine settings sim tests tools ui)
  file(GLOB_RECURSE found "${ROOT}/${dir}/*.cpp" "${ROOT}/${dir}/*.h")
  list(APPEND files ${found})
endforeach()
list(SORT files)

# One clang-format for every file: it names each line it would change, as
# FILE:LINE:COLUMN: error: ..., and the names are gathered from that.
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run --Werror ${files}
  WORKING_DIRECTORY "${ROOT}" RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE report)
set(unformatted "")
if(NOT status EQUAL 0)
  string(REGEX MATCHALL "[^\n]*:[0-9]+:[0-9]+: (error|warning):" lines "${report}")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ":[0-9]+:[0-9]+: (error|warning):$" "" file "${line}")
    file(RELATIVE_PATH name "${ROOT}" "${file}")
    list(APPEND names "${name}")
  endforeach()
  list(REMOVE_DUPLICATES names)
  foreach(name IN LISTS names)
    string(APPEND unformatted "\n  ${name}")
  endforeach()
  if(NOT names)
    message(FATAL_ERROR "clang-format failed (${status}):\n${report}")
  endif()
endif()

list(LENGTH files count)
if(unformatted)
  message(FATAL_ERROR "These files are not formatted as .clang-format asks (fix with "
    "clang-format -i FILE, or git clang-format for the lines you changed):${unformatted}")
endif()
message(STATUS "${count} files formatted as .clang-format asks")
