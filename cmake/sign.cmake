# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# cmake -DFILE=<program or package> [-DOSSLSIGNCODE=<path>] -P sign.cmake: signs the file in place
# with Authenticode when the environment names a code-signing certificate, and does nothing when
# it does not. Read when the build runs, so that neither the password nor the certificate's place
# ends up in the build's cache:
#   VELMORA_SIGNING_PKCS12     a PKCS#12 file with the certificate, its chain and its key
#   VELMORA_SIGNING_PASSWORD   the password of that file
#   VELMORA_SIGNING_TIMESTAMP  optional: an RFC 3161 time-stamping server's address
if(NOT DEFINED ENV{VELMORA_SIGNING_PKCS12} OR "$ENV{VELMORA_SIGNING_PKCS12}" STREQUAL "")
  return()
endif()
if(NOT OSSLSIGNCODE)
  find_program(OSSLSIGNCODE osslsigncode)
endif()
if(NOT OSSLSIGNCODE)
  message(FATAL_ERROR "A signing certificate is given, but osslsigncode is not installed")
endif()
set(timestamp "")
if(DEFINED ENV{VELMORA_SIGNING_TIMESTAMP} AND NOT "$ENV{VELMORA_SIGNING_TIMESTAMP}" STREQUAL "")
  set(timestamp -ts "$ENV{VELMORA_SIGNING_TIMESTAMP}")
endif()
# The signing time is the source's, where the build has one, so that a signed file repeats too
# (a time-stamping server's countersignature never does).
set(signing_time "")
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(signing_time -time "$ENV{SOURCE_DATE_EPOCH}")
endif()
set(signed "${FILE}.signed")
file(REMOVE "${signed}")
# The password goes through a pipe: a shell prints it from the environment, which only the same
# user can read, into osslsigncode's standard input. In an argument list any local user could read
# it in /proc while signing runs.
execute_process(
  COMMAND sh -c [[printf '%s' "$VELMORA_SIGNING_PASSWORD"]]
  COMMAND "${OSSLSIGNCODE}" sign -pkcs12 "$ENV{VELMORA_SIGNING_PKCS12}" -readpass /dev/stdin
          -h sha256 -n Velmora -i https://www.velmora.example/ ${timestamp} ${signing_time} -in "${FILE}" -out "${signed}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  file(REMOVE "${signed}")
  message(FATAL_ERROR "Signing ${FILE} failed:\n${output}")
endif()
file(RENAME "${signed}" "${FILE}")
message(STATUS "Signed ${FILE}")
