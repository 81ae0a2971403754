# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# velmora-<version>.msi at the top of the build tree, made by wixl from velmora.wxs around the
# built velmora.exe; part of the default build. Included by app/, where the program is made.
find_program(VELMORA_WIXL wixl REQUIRED)

set(velmora_msi ${CMAKE_BINARY_DIR}/velmora-${PROJECT_VERSION}.msi)
set(velmora_wxs ${CMAKE_CURRENT_LIST_DIR}/velmora.wxs)
set(velmora_ico ${PROJECT_SOURCE_DIR}/app/content/velmora.ico)

# The ProductCode is a name-based UUID of the version under the package's fixed UpgradeCode: the
# same for every build of one version, a new one for the next.
file(READ ${velmora_wxs} wxs_text)
if(NOT wxs_text MATCHES "UpgradeCode=\"([0-9A-F-]+)\"")
  message(FATAL_ERROR "velmora.wxs names no UpgradeCode")
endif()
string(UUID velmora_product_code NAMESPACE ${CMAKE_MATCH_1} NAME ${PROJECT_VERSION} TYPE SHA1 UPPER)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${velmora_wxs})

# wixl finds the files that the package holds only by paths relative to its working directory.
add_custom_command(OUTPUT ${velmora_msi}
  COMMAND ${VELMORA_WIXL} --arch x64 --output ${velmora_msi}
          -D Version=${PROJECT_VERSION} -D ProductCode=${velmora_product_code}
          -D "ExeSource=$<PATH:RELATIVE_PATH,$<TARGET_FILE:velmora>,${CMAKE_CURRENT_BINARY_DIR}>"
          -D "IconSource=$<PATH:RELATIVE_PATH,${velmora_ico},${CMAKE_CURRENT_BINARY_DIR}>"
          ${velmora_wxs}
  DEPENDS velmora ${velmora_wxs} ${velmora_ico}
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
  COMMENT "Building the Windows Installer package velmora-${PROJECT_VERSION}.msi"
  VERBATIM)
add_custom_target(velmora_msi ALL DEPENDS ${velmora_msi})
set_target_properties(velmora_msi PROPERTIES VELMORA_MSI_FILE ${velmora_msi})
