# SPDX-License-Identifier: MIT
# Test helpers. Every test runs with its own XDG folders under the build tree,
# so no test touches the user's real data, autostart or launcher entries.

set(TAVRO_TEST_ROOT ${CMAKE_BINARY_DIR}/test-home)
# A socket's path holds at most 107 bytes, and a build tree may lie deep (a sanitizer build of
# a clone in a long home folder): the folders that hold sockets lie under a short one in /tmp,
# named after the build tree. A test made before them all makes them, also after /tmp is
# cleared.
string(MD5 _tavro_build_hash ${CMAKE_BINARY_DIR})
string(SUBSTRING ${_tavro_build_hash} 0 10 _tavro_build_hash)
set(TAVRO_TEST_RUNTIME_ROOT /tmp/tavro-tests-${_tavro_build_hash})
set(TAVRO_OFFSCREEN_CONFIG ${CMAKE_SOURCE_DIR}/tests/support/offscreen-1920x1080.json)
set(TAVRO_LSAN_SUPPRESSIONS ${CMAKE_SOURCE_DIR}/tests/support/lsan.supp)

# Whatever shell runs ctest (no locale, no sbin folders, a desktop session of its own), every
# test starts from the same environment: a UTF-8 locale, one time zone, the system's PATH
# with its sbin folders, and none of the caller's display, bus or session; a test that needs
# a display or a bus starts its own.
set(TAVRO_TEST_PATH /usr/local/bin:/usr/bin:/bin:/usr/local/sbin:/usr/sbin:/sbin)
set(TAVRO_TEST_UNSET DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET XAUTHORITY XDG_SESSION_TYPE XDG_SESSION_DESKTOP
  XDG_CURRENT_DESKTOP DESKTOP_SESSION SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS SWAYSOCK XDG_ACTIVATION_TOKEN
  DESKTOP_STARTUP_ID QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR
  QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI XDG_CACHE_HOME
  XDG_STATE_HOME)

# tavro_test_environment(name [LABELS label...] [ENVIRONMENT VAR=value...]): the test's own
# folders under the build tree (so no test touches the user's real data, autostart or
# launcher entries), the environment above, then the variables given, which win.
function(tavro_test_environment name)
  cmake_parse_arguments(T "" "" "LABELS;ENVIRONMENT" ${ARGN})
  set(home ${TAVRO_TEST_ROOT}/${name})
  set(runtime ${TAVRO_TEST_RUNTIME_ROOT}/${name})
  file(MAKE_DIRECTORY ${home}/data ${home}/config)
  set_property(GLOBAL APPEND PROPERTY TAVRO_TEST_RUNTIME_DIRS ${runtime}/runtime ${runtime}/user-runtime)
  set(env
    "HOME=${home}"
    "XDG_DATA_HOME=${home}/data"
    "XDG_CONFIG_HOME=${home}/config"
    "XDG_RUNTIME_DIR=${runtime}/runtime"
    # In place of /run/user/<uid> or /tmp/tavro-<uid>, which every run of the user shares.
    "TAVRO_USER_RUNTIME_DIR=${runtime}/user-runtime"
    # C.UTF-8 is the one UTF-8 locale every Debian system has.
    "LANG=C.UTF-8" "LC_ALL=C.UTF-8" "LANGUAGE="
    "TZ=UTC"
    "PATH=${TAVRO_TEST_PATH}"
    # The real sound library plays to nothing: the machine's sound setup differs from one
    # machine to the next (ALSA's own configuration leaks when libcanberra unloads its
    # backend); what the helper asks to play the tests read from a fake libcanberra.
    "CANBERRA_DRIVER=null"
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
    "LSAN_OPTIONS=suppressions=${TAVRO_LSAN_SUPPRESSIONS}:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    ${T_ENVIRONMENT})
  set(unset)
  foreach(variable ${TAVRO_TEST_UNSET})
    if(NOT ";${T_ENVIRONMENT}" MATCHES ";${variable}=")
      list(APPEND unset "${variable}=unset:")
    endif()
  endforeach()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" ENVIRONMENT_MODIFICATION "${unset}"
    FIXTURES_REQUIRED tavro_runtime_folders)
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# Once every test is declared: the test that makes their runtime folders, private to the user.
function(tavro_add_runtime_folders_test)
  get_property(dirs GLOBAL PROPERTY TAVRO_TEST_RUNTIME_DIRS)
  add_test(NAME test_runtime_folders
    COMMAND sh -c "umask 077 && mkdir -p \"$@\" && chmod 700 \"$@\"" sh ${dirs})
  set_tests_properties(test_runtime_folders PROPERTIES FIXTURES_SETUP tavro_runtime_folders LABELS unit)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tavro_add_runtime_folders_test)

# tavro_add_gtest(name SOURCES ... [LIBS ...]): a GoogleTest binary, run by CTest.
function(tavro_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  add_test(NAME ${name} COMMAND ${name})
  tavro_test_environment(${name} LABELS unit)
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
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
  set(command ${T_TARGET})
  if(T_SESSION_BUS)
    set(command bash ${CMAKE_SOURCE_DIR}/tests/support/private-bus.sh $<TARGET_FILE:${T_TARGET}>)
  endif()
  add_test(NAME ${name} COMMAND ${command})
  tavro_test_environment(${name} LABELS unit
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${TAVRO_OFFSCREEN_CONFIG}" ${T_ENVIRONMENT})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()

# tavro_add_smoke_test(name SCRIPT file [DEPENDS targets...]): a shell script that
# runs a real program under Xvfb. Arguments passed: the bin folder.
function(tavro_add_smoke_test name)
  cmake_parse_arguments(T "" "SCRIPT" "DEPENDS" ${ARGN})
  add_test(NAME ${name} COMMAND bash ${T_SCRIPT} ${TAVRO_BIN_DIR})
  tavro_test_environment(${name} LABELS smoke)
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
endfunction()
