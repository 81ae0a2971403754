# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Windows build's tests, all under Wine: the unit tests cross-built with GoogleTest from
# Debian's sources, and the desktop suite against velmora.exe.

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
if(NOT TARGET GTest::gtest_main)
  add_library(GTest::gtest_main ALIAS gtest_main)
endif()

# Wine's side for the build: 64-bit, or 32-bit as on a 32-bit Windows (Debian's wine32).
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(wine_arch win64)
  set(triplet x86_64-w64-mingw32)
else()
  set(wine_arch win32)
  set(triplet i686-w64-mingw32)
endif()
# One Wine prefix for the unit tests, made once before them: a first start of Wine sets it up.
set(wine_env "WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix" "WINEARCH=${wine_arch}" "WINEDEBUG=-all"
  "WINEDLLOVERRIDES=mscoree,mshtml=")
add_test(NAME wine_prefix COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/make-wine-prefix.sh ${VELMORA_WINE})
set_tests_properties(wine_prefix PROPERTIES LABELS windows FIXTURES_SETUP wine_prefix ENVIRONMENT "${wine_env}"
  TIMEOUT 300)

add_library(velmora_test_support STATIC support/OperationProbe.cpp)
target_include_directories(velmora_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(velmora_test_support PUBLIC velmora_toolkit)

function(velmora_windows_gtest name)
  add_executable(${name} ${name}.cpp)
  target_link_libraries(${name} PRIVATE velmora_test_support GTest::gtest_main ${ARGN})
  # CMake runs it through the cross-compiling emulator, Wine.
  add_test(NAME windows_${name} COMMAND ${name})
  set_tests_properties(windows_${name} PROPERTIES LABELS windows FIXTURES_REQUIRED wine_prefix
    ENVIRONMENT "${wine_env}")
endfunction()

velmora_windows_gtest(toolkit_test velmora_toolkit)
velmora_windows_gtest(animation_test velmora_app)
velmora_windows_gtest(placement_test velmora_toolkit_desktop)
velmora_windows_gtest(delivery_test velmora_toolkit_desktop velmora_app)
velmora_windows_gtest(surface_test velmora_toolkit_desktop velmora_app)

# The desktop suite, the same as for the Linux build, against velmora.exe under Wine in Xvfb with
# openbox; each class in a Wine prefix of its own, made at its screen's dpi.
find_program(VELMORA_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(VELMORA_PYTHON python3 REQUIRED)
set(desktop_env
  "VELMORA_EXE=$<TARGET_FILE:velmora>"
  "VELMORA_LAUNCHER=${VELMORA_WINE}"
  "WINEARCH=${wine_arch}"
  "VELMORA_TRIPLET=${triplet}"
  "PYTHONDONTWRITEBYTECODE=1"
  "PYTHONWARNINGS=ignore::DeprecationWarning,ignore::ImportWarning")
# The 32-bit program goes through the suites that see it start, take input and draw.
set(desktop_suites Window Input Screen)
if(wine_arch STREQUAL "win64")
  list(APPEND desktop_suites ScreenAtScaleTwo WindowAtScaleOneAndAHalf Lifecycle Placement)
endif()
foreach(suite ${desktop_suites})
  add_test(NAME windows_desktop_${suite}
    COMMAND ${VELMORA_PYTHON} -m unittest -v test_desktop.${suite}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/desktop)
  set_tests_properties(windows_desktop_${suite} PROPERTIES LABELS windows TIMEOUT 600 ENVIRONMENT "${desktop_env}")
endforeach()

# A test build of the program with a chosen control operation refused: the error's line, box and
# exit status, as in the Linux build.
add_executable(win32_window_driver win32_window_driver.cpp)
target_link_libraries(win32_window_driver PRIVATE velmora_app velmora_windows_resources velmora_toolkit_win32)
add_test(NAME windows_hostile_RefusedOperation
  COMMAND ${VELMORA_PYTHON} -m unittest -v test_hostile.RefusedOperation
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/desktop)
set_tests_properties(windows_hostile_RefusedOperation PROPERTIES LABELS windows TIMEOUT 600
  ENVIRONMENT "${desktop_env};VELMORA_DRIVER=$<TARGET_FILE:win32_window_driver>")

# A DLL planted beside the program under a system DLL's name never runs.
add_library(planted_dll SHARED windows/planted.cpp)
set_target_properties(planted_dll PROPERTIES PREFIX "" OUTPUT_NAME planted)
target_link_options(planted_dll PRIVATE -s)
add_executable(bare_imports WIN32 windows/bare_imports.cpp)
target_link_libraries(bare_imports PRIVATE gdi32)
velmora_windows_program(bare_imports)
add_test(NAME windows_planting COMMAND ${VELMORA_PYTHON} -m unittest -v test_planting
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/windows)
set_tests_properties(windows_planting PROPERTIES LABELS windows TIMEOUT 600 ENVIRONMENT
  "${desktop_env};VELMORA_PLANTED_DLL=$<TARGET_FILE:planted_dll>;VELMORA_BARE_IMPORTS=$<TARGET_FILE:bare_imports>")

# The program file read back: its icons, its version, its manifest, its load configuration and
# what it imports.
add_test(NAME windows_executable
  COMMAND ${VELMORA_PYTHON} -m unittest -v test_executable
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/windows)
set_tests_properties(windows_executable PROPERTIES LABELS windows ENVIRONMENT "${desktop_env}")

# The Win32 window itself, on Wine's null display driver: no X server needed.
velmora_windows_gtest(win32_window_test velmora_app velmora_windows_resources velmora_toolkit_win32)
