# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Debian builds every package with the flags dpkg-buildflags gives: the stack
# protector, _FORTIFY_SOURCE, format checks, read-only relocations resolved at
# start. An optimised build takes them too (ONDARO_DISTRIBUTION_FLAGS, on by
# default for Release, RelWithDebInfo and MinSizeRel without sanitizers), so
# that the package made from it is built as a distribution would build it.
# The build type keeps its own optimisation level: its flags come after these.
find_program(ONDARO_DPKG_BUILDFLAGS dpkg-buildflags)
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$" AND NOT ONDARO_SANITIZE AND ONDARO_DPKG_BUILDFLAGS)
  set(_default ON)
else()
  set(_default OFF)
endif()
option(ONDARO_DISTRIBUTION_FLAGS "Build with Debian's hardening flags from dpkg-buildflags" ${_default})

if(ONDARO_DISTRIBUTION_FLAGS)
  if(NOT ONDARO_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "ONDARO_DISTRIBUTION_FLAGS needs dpkg-buildflags (Debian's dpkg-dev)")
  endif()
  # Every hardening feature, as DEB_BUILD_MAINT_OPTIONS=hardening=+all asks,
  # unless the caller chose the options.
  if(DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
    set(_options "$ENV{DEB_BUILD_MAINT_OPTIONS}")
  else()
    set(_options "hardening=+all")
  endif()
  foreach(_kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
    # From the source folder, so that dpkg-buildflags's -ffile-prefix-map
    # turns the source folder's path into ".".
    execute_process(COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${_options}"
        ${ONDARO_DPKG_BUILDFLAGS} --get ${_kind}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE _flags_${_kind} OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  # The build folder's path goes the same way, so that two build folders
  # give the same program file. GCC tries the last map given first.
  string(PREPEND CMAKE_CXX_FLAGS
    "${_flags_CPPFLAGS} ${_flags_CXXFLAGS} -ffile-prefix-map=${PROJECT_BINARY_DIR}=. ")
  foreach(_kind IN ITEMS EXE SHARED MODULE)
    string(PREPEND CMAKE_${_kind}_LINKER_FLAGS "${_flags_LDFLAGS} ")
  endforeach()
  message(STATUS "Debian's build flags: ${_flags_CPPFLAGS} ${_flags_CXXFLAGS} | ${_flags_LDFLAGS}")
endif()

# Level 2 of _FORTIFY_SOURCE checks only calls whose buffer size is known
# when compiling, and Ondaro has none: hardening-check finds memcpy, memmove
# and memset all unchecked. Level 3 (GCC 12 and glibc 2.34 on; Debian 13's
# default) also checks sizes known at run time, and does check some. So a
# build that asks for level 2, from dpkg-buildflags above or in the flags it
# is given (CXXFLAGS, as debhelper passes Debian's flags to a build of type
# None), gets level 3.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
    AND CMAKE_CXX_FLAGS MATCHES "-D_FORTIFY_SOURCE=2")
  string(REPLACE "-D_FORTIFY_SOURCE=2" "-D_FORTIFY_SOURCE=3" CMAKE_CXX_FLAGS "${CMAKE_CXX_FLAGS}")
  message(STATUS "_FORTIFY_SOURCE raised from level 2 to 3")
endif()
