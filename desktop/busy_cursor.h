// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>

namespace rt {

// The cursor the pointer shows over the window while a run holds input.
//
// On X11 it is the cursor theme's own busy cursor, which the X server
// animates by itself.
//
// On Wayland a client animates a theme cursor itself: Qt's Wayland plug-in
// commits each image of the animation on a cursor surface of its own, when
// both the image's delay has passed and the compositor's frame callback for
// the last one has come. Qt 6.4 (6.4.2 in Debian 12) frees that frame
// callback's object from inside the callback whenever the callback comes
// second, and then reads the freed object: with the busy cursor of the
// usual themes (16 ms an image, a little quicker than a 60 Hz frame) that
// is nearly every image, and while the program serves the window system in
// bursts during a run the freed memory is soon reused, and the program
// dies. So on Wayland the busy cursor is a still image: the first image of
// the theme's busy cursor, read from the theme's files as the plug-in reads
// them, or one drawn here where the theme has none. A still cursor asks for
// no frame callbacks.
QCursor busyCursor();

// One image of a cursor: its pixels (at the size the theme gives) and its
// hot spot in those pixels.
struct CursorImage {
    QImage image;
    QPoint hotSpot;
};

// Where cursor themes are looked for: XCURSOR_PATH where it is set,
// otherwise the folders the Xcursor library searches.
QStringList cursorThemeFolders();

// The first image of the first of `names` that the cursor theme `theme`
// (or a theme it inherits) holds in `folders`, at the nominal size nearest
// `pixelSize`; a null image when none is found or the file is damaged.
CursorImage readThemeCursor(const QStringList& folders, const QString& theme, const QStringList& names,
    int pixelSize);

// The first image of the nearest size to `pixelSize` in the Xcursor file
// `bytes`; a null image when the file is not a sound Xcursor file.
CursorImage readXcursorFile(const QByteArray& bytes, int pixelSize);

} // namespace rt
