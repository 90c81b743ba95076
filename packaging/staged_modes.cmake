# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Run by cpack between installing into its staging folder and archiving it
# (CPACK_PRE_BUILD_SCRIPTS). The package's tar takes every mode from that
# folder as it stands on disk, and the folders there are made with mkdir(),
# which the builder's umask masks: CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
# only chooses the mode asked of mkdir(), and cpack makes the staging folder
# itself, so under umask 077 every folder comes out 0700. Here every folder
# becomes 0755, and every file 0755 where its owner may run it, else 0644,
# whatever the umask was.
set(_staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
if(NOT IS_DIRECTORY "${_staged}")
  message(FATAL_ERROR "no staging folder at '${_staged}'")
endif()
execute_process(
  COMMAND find "${_staged}" -type d -exec chmod 0755 {} +
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND find "${_staged}" -type f -perm -u+x -exec chmod 0755 {} +
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND find "${_staged}" -type f ! -perm -u+x -exec chmod 0644 {} +
  COMMAND_ERROR_IS_FATAL ANY)
