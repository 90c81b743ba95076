# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Run by cpack once it has written the package, before copying it into the
# build folder (CPACK_POST_BUILD_SCRIPTS). A .deb is an ar archive of three
# members, debian-binary, control.tar.* and data.tar.*, and cpack gives each
# member the mode its file had on disk, which the builder's umask chose
# (0600 under umask 077). Here each member's mode becomes 0644, as dpkg-deb
# writes it, and the package file itself 0644.
#
# An ar member's header is 60 bytes: name (16), date (12), owner (6),
# group (6), mode (8, octal), size (10, decimal) and "`\n"; the member's
# bytes follow, padded to an even length. The mode is rewritten in place.
find_program(ONDARO_PERL perl REQUIRED)
set(_rewrite [=[
  use strict;
  my ($path) = @ARGV;
  open(my $f, '+<:raw', $path) or die "cannot open $path: $!\n";
  my $magic;
  read($f, $magic, 8) == 8 && $magic eq "!<arch>\n" or die "$path is not an ar archive\n";
  my $at = 8;
  my $members = 0;
  my $header;
  while (read($f, $header, 60) == 60) {
    substr($header, 58, 2) eq "`\n" or die "$path: no ar member header at byte $at\n";
    my $size = substr($header, 48, 10);
    $size =~ /^\s*(\d+)\s*$/ or die "$path: bad member size '$size' at byte $at\n";
    seek($f, $at + 40, 0) or die;
    print $f sprintf('%-8s', '100644');
    $at += 60 + $1 + ($1 % 2);
    seek($f, $at, 0) or die;
    ++$members;
  }
  $members == 3 or die "$path holds $members members, not the 3 of a .deb\n";
  close($f) or die "cannot write $path: $!\n";
]=])
foreach(_package IN LISTS CPACK_PACKAGE_FILES)
  if(_package MATCHES "\\.deb$")
    execute_process(COMMAND "${ONDARO_PERL}" -e "${_rewrite}" "${_package}" COMMAND_ERROR_IS_FATAL ANY)
    file(CHMOD "${_package}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
endforeach()
