# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# cmake -DMSI=<package> -DWXS=<velmora.wxs> -DVERSION=<x.yy> [-DMSIBUILD=<path>] -P finish-package.cmake:
# adds to a package that wixl made what wixl cannot write. Its database gets the code page of its
# texts, Windows-1251 (wixl writes none, which drops every letter outside ASCII); the refusal of a
# downgrade gets the wording of velmora.wxs; and the program file gets its version in the File
# table, so that Windows Installer compares it as a versioned file.
if(NOT MSIBUILD)
  find_program(MSIBUILD msibuild REQUIRED)
endif()
file(READ ${WXS} wxs_text)
if(NOT wxs_text MATCHES "DowngradeErrorMessage=\"([^\"]+)\"")
  message(FATAL_ERROR "${WXS} gives no refusal of a downgrade")
endif()
set(downgrade_message ${CMAKE_MATCH_1})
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
  RESULT_VARIABLE result)
file(REMOVE ${codepage})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "msibuild could not finish ${MSI}")
endif()
