# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Read by cpack as it builds the package (CPACK_PROJECT_CONFIG_FILE). Every
# file in the package gets one time stamp, SOURCE_DATE_EPOCH, so that two
# builds of one commit give the same package byte for byte: the caller's if
# set, else the date of the commit checked out, else, outside a git checkout,
# the date of the change log's first entry.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(_epoch "")
  find_program(_git git)
  if(_git)
    execute_process(COMMAND ${_git} -C "${CPACK_ONDARO_SOURCE_DIR}" log -1 --format=%ct
      OUTPUT_VARIABLE _epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _failed)
    if(_failed)
      set(_epoch "")
    endif()
  endif()
  if(_epoch STREQUAL "")
    execute_process(COMMAND dpkg-parsechangelog -l "${CPACK_ONDARO_SOURCE_DIR}/packaging/changelog.Debian" -S Timestamp
      OUTPUT_VARIABLE _epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${_epoch}")
endif()
message(STATUS "Package files dated SOURCE_DATE_EPOCH=$ENV{SOURCE_DATE_EPOCH}")
