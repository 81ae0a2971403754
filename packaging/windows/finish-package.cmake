# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# cmake -DMSI=<package> -DWXS=<velmora.wxs> -DVERSION=<x.yy> [-DMSIBUILD=<path>] -P finish-package.cmake:
# adds to a package that wixl made what wixl cannot write. Its database gets the code page of its
# texts, Windows-1251 (wixl writes none, which drops every letter outside ASCII); the refusal of a
# downgrade gets the wording of velmora.wxs; and the program file gets its version in the File
# table, so that Windows Installer compares it as a versioned file. And what wixl drops of
# MajorUpgrade's AllowSameVersionUpgrades: the same version counts as an earlier one
# (msidbUpgradeAttributesVersionMaxInclusive), so that the 64- and 32-bit packages of one version
# replace each other.
if(NOT MSIBUILD)
  find_program(MSIBUILD msibuild REQUIRED)
endif()
file(READ ${WXS} wxs_text)
if(NOT wxs_text MATCHES "DowngradeErrorMessage=\"([^\"]+)\"")
  message(FATAL_ERROR "${WXS} gives no refusal of a downgrade")
endif()
set(downgrade_message ${CMAKE_MATCH_1})
if(NOT wxs_text MATCHES "UpgradeCode=\"([0-9A-F-]+)\"")
  message(FATAL_ERROR "${WXS} names no UpgradeCode")
endif()
set(upgrade_code ${CMAKE_MATCH_1})
# 1.00 is FILEVERSION 1, 0, 0, 0.
string(REGEX MATCH "^([0-9]+)\\.([0-9]+)$" version_parts ${VERSION})
math(EXPR minor "${CMAKE_MATCH_2}")
set(file_version "${CMAKE_MATCH_1}.${minor}.0.0")

get_filename_component(folder ${MSI} DIRECTORY)
set(codepage ${folder}/_ForceCodepage.idt)
file(WRITE ${codepage} "\n\n1251\t_ForceCodepage\n")
execute_process(COMMAND ${MSIBUILD} ${MSI} -i ${codepage}
  -q "UPDATE `LaunchCondition` SET `Description` = '${downgrade_message}' WHERE `Condition` = 'NOT WIX_DOWNGRADE_DETECTED'"
  -q "UPDATE `File` SET `Version` = '${file_version}' WHERE `File` = 'velmora.exe'"
  -q "DELETE FROM `Upgrade` WHERE `ActionProperty` = 'WIX_UPGRADE_DETECTED'"
  -q "INSERT INTO `Upgrade` (`UpgradeCode`, `VersionMax`, `Attributes`, `ActionProperty`) VALUES ('{${upgrade_code}}', '${VERSION}', 513, 'WIX_UPGRADE_DETECTED')"
  RESULT_VARIABLE result)
file(REMOVE ${codepage})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "msibuild could not finish ${MSI}")
endif()
