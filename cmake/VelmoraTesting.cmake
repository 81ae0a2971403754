# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# GoogleTest for the unit tests, and velmora_unit_test(), which registers each one beside the
# library it tests. The Windows build cross-builds GoogleTest from Debian's sources and runs the
# tests under Wine, in one prefix made once before them. The web build builds it with emscripten
# and runs the tests under Node.
if(WIN32 OR EMSCRIPTEN)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  # Threads are not part of the page's build.
  set(gtest_disable_pthreads ${EMSCRIPTEN} CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
endif()
if(WIN32)
  # Wine's side for the build: 64-bit, or 32-bit as on a 32-bit Windows (Debian's wine32).
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(VELMORA_WINE_ARCH win64)
  else()
    set(VELMORA_WINE_ARCH win32)
  endif()
  set(VELMORA_WINE_ENV "WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix" "WINEARCH=${VELMORA_WINE_ARCH}" "WINEDEBUG=-all"
    "WINEDLLOVERRIDES=mscoree,mshtml=")
  add_test(NAME wine_prefix COMMAND ${PROJECT_SOURCE_DIR}/tests/windows/make-wine-prefix.sh ${VELMORA_WINE})
  set_tests_properties(wine_prefix PROPERTIES LABELS windows FIXTURES_SETUP wine_prefix
    ENVIRONMENT "${VELMORA_WINE_ENV}" TIMEOUT 300)
elseif(NOT EMSCRIPTEN)
  find_package(GTest REQUIRED)
endif()

# velmora_unit_test(NAME [LIBRARIES...] [LABELS...] [TIMEOUT seconds] [LINUX_ONLY] [QT]): one test
# executable from NAME.cpp, registered as NAME with the label unit and any others; on Windows as
# windows_NAME under Wine, unless it is for Linux only. GoogleTest's, or with QT a QtTest one on
# Qt's offscreen platform.
function(velmora_unit_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "LINUX_ONLY;QT" "TIMEOUT" "LIBRARIES;LABELS")
  if((WIN32 OR EMSCRIPTEN) AND (arg_LINUX_ONLY OR arg_QT))
    return()
  endif()
  add_executable(${name} ${name}.cpp)
  if(arg_QT)
    find_package(Qt6 REQUIRED COMPONENTS Test)
    target_link_libraries(${name} PRIVATE Qt6::Test ${arg_LIBRARIES})
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main ${arg_LIBRARIES})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  endif()
  if(EMSCRIPTEN)
    # One file that Node runs: the WebAssembly inside, so that nothing is fetched.
    target_link_options(${name} PRIVATE -sSINGLE_FILE=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1)
    # CMake runs it through the cross-compiling emulator, Node.
    set(test web_${name})
    add_test(NAME ${test} COMMAND ${name})
    set_tests_properties(${test} PROPERTIES LABELS "web;${arg_LABELS}")
  elseif(WIN32)
    # CMake runs it through the cross-compiling emulator, Wine.
    set(test windows_${name})
    add_test(NAME ${test} COMMAND ${name})
    set_tests_properties(${test} PROPERTIES LABELS "windows;${arg_LABELS}" FIXTURES_REQUIRED wine_prefix
      ENVIRONMENT "${VELMORA_WINE_ENV}")
  else()
    set(test ${name})
    add_test(NAME ${test} COMMAND ${name})
    set_tests_properties(${test} PROPERTIES LABELS "unit;${arg_LABELS}")
    if(arg_QT)
      set_tests_properties(${test} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
    endif()
  endif()
  if(arg_TIMEOUT)
    set_tests_properties(${test} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
endfunction()

# velmora_desktop_suites(PREFIX LABEL [SESSION_BUS classes...] [ENV vars...]): every test class of
# the desktop suites in tests/desktop, found by reading them, as one CTest test each against this
# build's program: PREFIX<module>_<Class>, test_desktop.Window as desktop_Window. A class that a
# desktop cannot run says why in its own skip, and CTest reports it skipped (run_suite.py). SESSION_BUS names the
# classes that run in a D-Bus session of their own.
function(velmora_desktop_suites prefix label)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SESSION_BUS;ENV")
  set(folder ${PROJECT_SOURCE_DIR}/tests/desktop)
  set(modules test_desktop test_hostile test_accessibility test_behaviour)
  list(TRANSFORM modules PREPEND ${folder}/ OUTPUT_VARIABLE files)
  list(TRANSFORM files APPEND .py)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${files} ${folder}/list_suites.py)
  execute_process(COMMAND ${VELMORA_PYTHON} ${folder}/list_suites.py ${files}
    OUTPUT_VARIABLE suites OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" suites "${suites}")
  foreach(suite ${suites})
    string(REGEX REPLACE "^test_([a-z]+)\\.(.*)$" "\\1_\\2" name ${suite})
    string(REGEX REPLACE "^.*\\." "" class ${suite})
    set(launcher "")
    if(class IN_LIST arg_SESSION_BUS)
      set(launcher ${VELMORA_DBUS_RUN_SESSION} --)
    endif()
    add_test(NAME ${prefix}${name} COMMAND ${launcher} ${VELMORA_PYTHON} ${folder}/run_suite.py ${suite}
      WORKING_DIRECTORY ${folder})
    set_tests_properties(${prefix}${name} PROPERTIES LABELS ${label} TIMEOUT 600 ENVIRONMENT "${arg_ENV}"
      SKIP_RETURN_CODE 77)
  endforeach()
endfunction()
