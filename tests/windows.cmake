# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Windows build's end-to-end tests, all under Wine: the desktop suite against velmora.exe, the
# program file read back, a DLL planted beside it, and the Win32 window itself.
set(wine_arch ${VELMORA_WINE_ARCH})
if(wine_arch STREQUAL "win64")
  set(triplet x86_64-w64-mingw32)
else()
  set(triplet i686-w64-mingw32)
endif()

# The desktop suites, the same as for the Linux build, against velmora.exe under Wine.
find_program(VELMORA_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(VELMORA_PYTHON python3 REQUIRED)
set(desktop_env
  "VELMORA_EXE=$<TARGET_FILE:velmora>"
  "VELMORA_LAUNCHER=${VELMORA_WINE}"
  "WINEARCH=${wine_arch}"
  "VELMORA_TRIPLET=${triplet}"
  "PYTHONDONTWRITEBYTECODE=1"
  "PYTHONWARNINGS=ignore::DeprecationWarning,ignore::ImportWarning")
# A test build of the program with a chosen control operation refused: the error's line, box and
# exit status, as in the Linux build.
add_executable(win32_window_driver win32_window_driver.cpp)
target_link_libraries(win32_window_driver PRIVATE velmora_app velmora_windows_resources velmora_win32)
list(APPEND desktop_env "VELMORA_DRIVER=$<TARGET_FILE:win32_window_driver>")
# What a screen reader reads of the window through MSAA, with a small client of its own: the
# accessible tree's row of the behaviour table.
add_executable(accessibility_client windows/accessibility_client.cpp)
target_compile_definitions(accessibility_client PRIVATE UNICODE _UNICODE)
target_link_libraries(accessibility_client PRIVATE oleacc ole32 oleaut32 uuid)
list(APPEND desktop_env "VELMORA_ACCESSIBILITY_CLIENT=$<TARGET_FILE:accessibility_client>")
# The desktop suites, every class of them, each in Xvfb with openbox and a Wine prefix of its own.
velmora_desktop_suites(windows_ windows ENV ${desktop_env})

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

# Signing, as the build signs when given a certificate, with a throwaway one.
find_program(VELMORA_OSSLSIGNCODE osslsigncode REQUIRED)
add_test(NAME windows_signing COMMAND ${VELMORA_PYTHON} -m unittest -v test_signing
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/windows)
set_tests_properties(windows_signing PROPERTIES LABELS windows TIMEOUT 600 ENVIRONMENT
  "${desktop_env};VELMORA_MSI=$<TARGET_PROPERTY:velmora_msi,VELMORA_MSI_FILE>;VELMORA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")


# The program file read back: its icons, its version, its manifest, its load configuration and
# what it imports.
add_test(NAME windows_executable
  COMMAND ${VELMORA_PYTHON} -m unittest -v test_executable
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/windows)
set_tests_properties(windows_executable PROPERTIES LABELS windows ENVIRONMENT "${desktop_env}")
