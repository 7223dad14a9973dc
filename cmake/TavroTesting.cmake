# SPDX-License-Identifier: MIT
# Test helpers. Every test runs with its own XDG folders under the build tree,
# so no test touches the user's real data, autostart or launcher entries.

set(TAVRO_TEST_ROOT ${CMAKE_BINARY_DIR}/test-home)
set(TAVRO_OFFSCREEN_CONFIG ${CMAKE_SOURCE_DIR}/tests/support/offscreen-1920x1080.json)
set(TAVRO_LSAN_SUPPRESSIONS ${CMAKE_SOURCE_DIR}/tests/support/lsan.supp)

function(_tavro_test_environment name out)
  set(home ${TAVRO_TEST_ROOT}/${name})
  file(MAKE_DIRECTORY ${home}/data ${home}/config ${home}/runtime ${home}/user-runtime)
  file(CHMOD ${home}/runtime ${home}/user-runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set(${out}
    "HOME=${home}"
    "XDG_DATA_HOME=${home}/data"
    "XDG_CONFIG_HOME=${home}/config"
    "XDG_RUNTIME_DIR=${home}/runtime"
    # In place of /run/user/<uid> or /tmp/tavro-<uid>, which every run of the user shares.
    "TAVRO_USER_RUNTIME_DIR=${home}/user-runtime"
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
    "LSAN_OPTIONS=suppressions=${TAVRO_LSAN_SUPPRESSIONS}:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    PARENT_SCOPE)
endfunction()

# tavro_add_gtest(name SOURCES ... [LIBS ...]): a GoogleTest binary, run by CTest.
function(tavro_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  _tavro_test_environment(${name} env)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()

# tavro_add_qttest(name SOURCES ... [LIBS ...] [ENVIRONMENT VAR=value...] [SESSION_BUS]): a
# Qt Test binary on the offscreen platform with a 1920x1080 screen; with SESSION_BUS, on a
# private D-Bus session bus of its own.
function(tavro_add_qttest name)
  cmake_parse_arguments(T "SESSION_BUS" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test Qt6::Widgets Threads::Threads)
  set(bus)
  if(T_SESSION_BUS)
    set(bus SESSION_BUS)
  endif()
  tavro_add_qttest_run(${name} TARGET ${name} ENVIRONMENT ${T_ENVIRONMENT} ${bus})
endfunction()

# tavro_add_qttest_run(name TARGET binary [ENVIRONMENT VAR=value...] [SESSION_BUS]): one
# more run of a Qt Test binary, with its own folders and more environment.
function(tavro_add_qttest_run name)
  cmake_parse_arguments(T "SESSION_BUS" "TARGET" "ENVIRONMENT" ${ARGN})
  _tavro_test_environment(${name} env)
  list(APPEND env "QT_QPA_PLATFORM=offscreen:configfile=${TAVRO_OFFSCREEN_CONFIG}" ${T_ENVIRONMENT})
  set(command ${T_TARGET})
  if(T_SESSION_BUS)
    set(command dbus-run-session -- $<TARGET_FILE:${T_TARGET}>)
  endif()
  add_test(NAME ${name} COMMAND ${command})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()

# tavro_add_smoke_test(name SCRIPT file [DEPENDS targets...]): a shell script that
# runs a real program under Xvfb. Arguments passed: the bin folder.
function(tavro_add_smoke_test name)
  cmake_parse_arguments(T "" "SCRIPT" "DEPENDS" ${ARGN})
  _tavro_test_environment(${name} env)
  add_test(NAME ${name} COMMAND bash ${T_SCRIPT} ${TAVRO_BIN_DIR})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300 LABELS smoke RUN_SERIAL TRUE)
endfunction()
