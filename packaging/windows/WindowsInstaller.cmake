# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Windows Installer package at the top of the build tree, made by wixl from velmora.wxs around
# the built velmora.exe, for the program's architecture: velmora-<version>.msi for 64-bit Windows,
# velmora-<version>-x86.msi for 32-bit; part of the default build, signed as the program is.
find_program(VELMORA_WIXL wixl REQUIRED)
find_program(VELMORA_MSIBUILD msibuild REQUIRED)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(velmora_msi ${CMAKE_BINARY_DIR}/velmora-${PROJECT_VERSION}.msi)
  set(msi_arch x64)
  set(program_files ProgramFiles64Folder)
  set(win64 yes)
else()
  set(velmora_msi ${CMAKE_BINARY_DIR}/velmora-${PROJECT_VERSION}-x86.msi)
  set(msi_arch x86)
  set(program_files ProgramFilesFolder)
  set(win64 no)
endif()
set(velmora_wxs ${CMAKE_CURRENT_LIST_DIR}/velmora.wxs)
set(velmora_ico ${PROJECT_SOURCE_DIR}/app/content/velmora.ico)

file(READ ${velmora_wxs} wxs_text)
if(NOT wxs_text MATCHES "UpgradeCode=\"([0-9A-F-]+)\"")
  message(FATAL_ERROR "velmora.wxs names no UpgradeCode")
endif()
set(upgrade_code ${CMAKE_MATCH_1})
# The ProductCode is a name-based UUID of the version (and of the architecture, for any but the
# 64-bit package) under the package's fixed UpgradeCode: the same for every build of one version,
# a new one for the next.
set(code_name ${PROJECT_VERSION})
if(NOT msi_arch STREQUAL "x64")
  string(APPEND code_name "-${msi_arch}")
endif()
string(UUID velmora_product_code NAMESPACE ${upgrade_code} NAME ${code_name} TYPE SHA1 UPPER)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${velmora_wxs})

# The one time the package holds, in its summary information and on the program file in its
# cabinet: SOURCE_DATE_EPOCH where the build is given one, else the changelog's latest entry.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(source_date $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND dpkg-parsechangelog -l ${PROJECT_SOURCE_DIR}/debian/changelog -STimestamp
    OUTPUT_VARIABLE source_date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog)
endif()
# The package code names one package's bytes: a name-based UUID of the version, the architecture
# and that time, where wixl would draw a random one.
string(UUID velmora_package_code NAMESPACE ${upgrade_code} NAME "package-${code_name}-${source_date}" TYPE SHA1 UPPER)
find_program(VELMORA_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(VELMORA_DEBIAN_PYTHON python3 REQUIRED)
find_program(VELMORA_TOUCH touch REQUIRED)
set(staged_exe ${CMAKE_CURRENT_BINARY_DIR}/msi/velmora.exe)

# wixl finds the files that the package holds only by paths relative to its working directory.
# The cabinet keeps the program file's time, in the local time of the build: a copy at the
# source's time, packed in UTC.
add_custom_command(OUTPUT ${velmora_msi}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:velmora> ${staged_exe}
  COMMAND ${VELMORA_TOUCH} -d @${source_date} ${staged_exe}
  COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${VELMORA_WIXL} --arch ${msi_arch} --output ${velmora_msi}
          -D Version=${PROJECT_VERSION} -D ProductCode=${velmora_product_code}
          -D ProgramFiles=${program_files} -D Win64=${win64}
          -D "ExeSource=$<PATH:RELATIVE_PATH,${staged_exe},${CMAKE_CURRENT_BINARY_DIR}>"
          -D "IconSource=$<PATH:RELATIVE_PATH,${velmora_ico},${CMAKE_CURRENT_BINARY_DIR}>"
          ${velmora_wxs}
  COMMAND ${CMAKE_COMMAND} -DMSI=${velmora_msi} -DWXS=${velmora_wxs} -DVERSION=${PROJECT_VERSION}
          -DMSIBUILD=${VELMORA_MSIBUILD} -P ${CMAKE_CURRENT_LIST_DIR}/finish-package.cmake
  COMMAND ${VELMORA_DEBIAN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/set-summary.py ${velmora_msi} ${source_date}
          ${velmora_package_code}
  COMMAND ${CMAKE_COMMAND} -DFILE=${velmora_msi} -DOSSLSIGNCODE=${VELMORA_OSSLSIGNCODE}
          -P ${PROJECT_SOURCE_DIR}/cmake/sign.cmake
  DEPENDS velmora ${velmora_wxs} ${velmora_ico} ${CMAKE_CURRENT_LIST_DIR}/finish-package.cmake
          ${CMAKE_CURRENT_LIST_DIR}/set-summary.py
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
  COMMENT "Building the Windows Installer package ${velmora_msi}"
  VERBATIM)
add_custom_target(velmora_msi ALL DEPENDS ${velmora_msi})
set_target_properties(velmora_msi PROPERTIES VELMORA_MSI_FILE ${velmora_msi} VELMORA_MSI_ARCH ${msi_arch})
