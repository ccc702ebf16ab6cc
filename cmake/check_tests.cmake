# Fails when a test program or test escapes the suite's rules:
#   every googletest program links abc_test_main (under CI a skipped test fails there), never
#   googletest's own main, and has its tests added by abc_discover_tests (which keeps the soak
#   tests out of the quick suite and runs the program shuffled);
#   every other test that may be skipped is added with abc_add_script_test, never with a
#   SKIP_RETURN_CODE of its own (under CI that code must fail the test).
# Run as: cmake -DROOT=<source tree> -P check_tests.cmake
file(GLOB_RECURSE lists RELATIVE ${ROOT} ${ROOT}/tests/*CMakeLists.txt ${ROOT}/bench/*CMakeLists.txt)
list(LENGTH lists count)
if(count EQUAL 0)
  message(FATAL_ERROR "no CMakeLists.txt found under ${ROOT}/tests")
endif()

set(offenders "")
foreach(list_file ${lists})
  file(STRINGS ${ROOT}/${list_file} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REGEX REPLACE "#.*" "" code "${line}")
    if(code MATCHES "gtest_main")
      list(APPEND offenders "${list_file}:${number}: googletest's own main (link abc_test_main)")
    endif()
    if(code MATCHES "gtest_discover_tests|gtest_add_tests" AND NOT list_file STREQUAL "tests/CMakeLists.txt")
      list(APPEND offenders "${list_file}:${number}: tests added past abc_discover_tests")
    endif()
    if(code MATCHES "SKIP_RETURN_CODE|SKIP_REGULAR_EXPRESSION" AND NOT list_file STREQUAL "tests/CMakeLists.txt")
      list(APPEND offenders "${list_file}:${number}: a skip of its own (use abc_add_script_test)")
    endif()
  endforeach()
endforeach()

if(offenders)
  list(JOIN offenders "\n  " text)
  message(FATAL_ERROR "tests outside the suite's rules:\n  ${text}")
endif()
message(STATUS "${count} test lists follow the suite's rules")
