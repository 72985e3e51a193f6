# lumira_add_test(NAME SOURCES ... LIBS ...)
# A GoogleTest binary whose cases each become a ctest test, and one more test,
# NAME.OneProcess, that runs all of its cases twice in one process: no case
# may lean on a fresh process. Tests find their fixtures through
# LUMIRA_SOURCE_DIR, never through the working directory. Sound goes to the
# null output, never to a device.
function(lumira_add_test name)
  if(NOT LUMIRA_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    LUMIRA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    LUMIRA_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 ENVIRONMENT LUMIRA_AUDIO_OUTPUT=null)
  add_test(NAME ${name}.OneProcess COMMAND ${name} --gtest_repeat=2 --gtest_brief=1
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name}.OneProcess PROPERTIES TIMEOUT 600 ENVIRONMENT LUMIRA_AUDIO_OUTPUT=null)
endfunction()
