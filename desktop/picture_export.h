// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

class QWidget;

namespace rt {

class DesktopView;

// A picture to keep: the part of a form's window that keptPictureArea
// names, as the window shows it, with the captions and letters over the
// picture, at the window's device pixel ratio (one pixel of the image on
// each of the screen's). A null image when the form tells of no picture or
// memory runs out.
QImage keptPicture(const DesktopView& view);

// The image as PNG; empty if it cannot be encoded.
QByteArray pngOf(const QImage& image);

// Writes `png` to `path` whole or not at all: into a temporary file beside
// it, renamed over `path` once everything is written. Returns what went
// wrong, in words, or an empty text.
QString savePng(const QByteArray& png, const QString& path);

// Puts the image on the clipboard, as PNG and as an image.
void copyPicture(const QImage& image);

// What the window's two actions report a failure through: a warning box
// over the window, unless a test puts something else in its place.
using PictureError = std::function<void(QWidget* window, const QString& title, const QString& text)>;
void setPictureErrorReport(PictureError report);

// Gives the view's window "Copy picture" (Ctrl+C) and "Save picture as
// PNG…", in its context menu. Saving asks for a file name in a file dialog;
// both keep the picture as it is when the action is chosen. Input waits
// while a run lasts, so an action chosen then keeps the finished picture.
void offerPictureKeeping(DesktopView& view);

} // namespace rt
