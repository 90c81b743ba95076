// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/forms/form_layout.h"

namespace rt {

class DesktopView;

// Gives the view's window an accessible image over the picture, named and
// described as `narration` says: a stop of Tab, under every control,
// deaf to the mouse, with a focus frame while it has the focus. A run (a
// round of handlers that serves the window system, see
// DesktopFace::addBusyObserver) changes its description and is announced at
// its start and at its end by a notification, which screen readers speak at
// once.
void narratePicture(DesktopView& view, const PictureNarration& narration);

// Serves the window system while a handler runs (the user's input goes to
// the dispatcher's queue), and
// keeps serving for as long as an assistive technology sends requests, one
// after the other, up to half a frame: a screen reader's read of the window
// is a burst of small requests, each sent once the last is answered, which
// would otherwise get one answer a frame.
void serveWindowSystemWhileAsked();

} // namespace rt
