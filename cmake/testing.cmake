# GoogleTest from the Debian sources, built for whichever tree this is.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# googletest's own sources are not held to our warning flags.
foreach(t gtest gtest_main gmock gmock_main)
  if(TARGET ${t})
    target_compile_options(${t} PRIVATE -Wno-error)
  endif()
endforeach()

include(CTest)
include(GoogleTest)

# sbp_add_test(name SOURCES ... LIBS ... [LABELS ...] [TIMEOUT s] [FIXTURES f]
#              [RESOURCE_LOCK r])
# Every test gets a timeout, so a window or message box that nobody answers
# can never hang a run. FIXTURES names the one fixture the tests need set up
# first (discovered tests cannot take a list of them). RESOURCE_LOCK names
# what the tests need for themselves while tests run in parallel (each in a
# test environment of its own, scripts/with-test-env): print_spooler for
# tests that print to the test spooler or count what it printed.
function(sbp_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT;FIXTURES;RESOURCE_LOCK" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 60)
  endif()
  set(T_FIXTURES_PROPERTY "")
  if(T_FIXTURES)
    set(T_FIXTURES_PROPERTY FIXTURES_REQUIRED ${T_FIXTURES})
  endif()
  if(T_RESOURCE_LOCK)
    list(APPEND T_FIXTURES_PROPERTY RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${SBP_ROOT}/tests)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 120
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT ${T_TIMEOUT} ${T_FIXTURES_PROPERTY} LABELS "${T_LABELS}")
endfunction()
