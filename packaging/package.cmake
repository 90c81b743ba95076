# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package: `cmake --build build --target package` writes
# ondaro_1.00-1_amd64.deb into the build folder. The package version is the
# program's own (ONDARO_VERSION_TEXT), with the Debian revision that
# packaging/CMakeLists.txt gives.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ondaro)
set(CPACK_PACKAGE_VERSION ${ONDARO_VERSION_TEXT})
set(CPACK_PACKAGE_VENDOR "The Ondaro developers")
set(CPACK_PACKAGE_CONTACT "The Ondaro developers <ondaro@ondaro.example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL ${ONDARO_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "point on a circle turning into a sine curve")
set(CPACK_STRIP_FILES ON)
# Only what the install rules put under /usr.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ONDARO_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the binary (dpkg-shlibdeps); the fonts are the ones
# the window names, which no library pulls in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core")
# Qt's Wayland platform, which GNOME and Plasma desktops lack by default:
# without it Ondaro falls back to Xwayland, or cannot open its window.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
# The long description; CPack puts the summary above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Ondaro is a one-window demonstration for mathematics and physics lessons.
It shows one angle three ways side by side: as a point on a circle in the
complex plane, as a vector turning in a circle, and as the sine of the angle
plotted against the angle. Press Start and the angle turns from 0 to 400
degrees while the pictures are drawn step by step; a scroll bar sets the
pace, from fast to slow.")

# Everything installed, the component that a distribution's debhelper
# installs from debian/ (packaging/CMakeLists.txt) included.
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
  "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian;/")

# The same modes whatever the builder's umask: the staged files' before they
# are archived, the package's ar members' after.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/staged_modes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/archive_modes.cmake)

# One time stamp for every file of the package (packaging/source_date.cmake).
set(CPACK_ONDARO_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/source_date.cmake)

include(CPack)
