// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "narration.h"

namespace ondaro {

// What a screen reader says of the picture: it covers the band that Start
// paints, from row 111 down.
rt::PictureNarration pictureNarration()
{
    rt::PictureNarration n;
    n.left = 0;
    n.top = 111;
    n.width = 800;
    n.height = 470;
    n.tabAfter = "HScroll1"; // the last stop of Tab
    n.name = "Picture of a point turning on a circle and the sine curve it draws";
    n.blank = "Nothing is drawn yet: the picture is empty and grey. Start draws it.";
    n.drawing = "Being drawn: an angle turns from 0 to 400 degrees, and the sine curve grows with it.";
    n.finished = "Three pictures of one angle that turned from 0 to 400 degrees. "
                 "Left, the complex plane: a circle on the real and imaginary axes, i, with the point at the "
                 "final angle, a dotted line from the centre to it, the ring the point swept in white and a "
                 "spiral that grows from the centre. "
                 "Middle: a vector turning in a circle, the disc it swept in white, a second spiral, and the "
                 "angle phi. "
                 "Right: the sine of the angle, y, against phi = omega t on the time axis, from 0 to 400 degrees, "
                 "one whole wave and a little more; a dotted line runs level from the tip of the vector to the "
                 "end of the curve. Start draws it again.";
    n.runStarted = "Drawing the picture. Keys and clicks wait until it is finished.";
    n.runEnded = "The picture is finished.";
    return n;
}

} // namespace ondaro
