# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The program's web site: the window's title names it, and so do the
# metainfo, the manual page and the package. Included by the desktop's build
# and the page's, which define ONDARO_HOMEPAGE for window/layout.cpp.
set(ONDARO_HOMEPAGE "https://ondaro.example.org" CACHE STRING
  "The web site in the window's title, the metainfo, the manual page and the package")
# It goes into C++, XML and roff as it stands: letters, digits and the
# plain characters of an address only.
if(NOT ONDARO_HOMEPAGE MATCHES "^https?://[A-Za-z0-9.-]+(:[0-9]+)?(/[A-Za-z0-9._~/%+-]*)?$")
  message(FATAL_ERROR "ONDARO_HOMEPAGE is \"${ONDARO_HOMEPAGE}\": give an http or https address "
    "of letters, digits and . - _ ~ / % +, such as https://ondaro.example.org")
endif()
