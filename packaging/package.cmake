# The Debian package: `cmake --build build --target package` writes
# ondaro_1.00-1_amd64.deb into the build folder. The package version is the
# program's own "1.00", with Debian revision 1.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ondaro)
set(CPACK_PACKAGE_VERSION 1.00)
set(CPACK_PACKAGE_VENDOR "The Ondaro developers")
set(CPACK_PACKAGE_CONTACT "The Ondaro developers <ondaro@ondaro.example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://ondaro.example.org)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "point on a circle turning into a sine curve")
set(CPACK_STRIP_FILES ON)
# Only what the install rules put under /usr.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the binary (dpkg-shlibdeps); the fonts are the ones
# the window names, which no library pulls in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core")
# The long description; CPack puts the summary above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Ondaro is a one-window demonstration for mathematics and physics lessons.
It shows one angle three ways side by side: as a point on a circle in the
complex plane, as a vector turning in a circle, and as the sine of the angle
plotted against the angle. Press Start and the angle turns from 0 to 400
degrees while the pictures are drawn step by step; a scroll bar sets the
pace, from fast to slow.")

include(CPack)
