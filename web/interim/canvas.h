// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Interim: in the browser build a form's canvas is the page's picture, and
// the page has no widgets of its own.

#include "picture.h"

namespace rt {

class FormWidget { };

class Canvas : public web::Picture {
public:
    using web::Picture::Picture;
};

} // namespace rt
