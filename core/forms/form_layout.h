// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/drawing/color.h"

#include <optional>
#include <span>

namespace rt {

// Plain data that describes a window and its controls, read by Form when it
// builds them. Places and sizes are in twips, 15 twips to a pixel.

enum class ControlKind { Label, TextBox, CommandButton, OptionButton, Frame, HScrollBar };

// Character sets a font can declare. Texts in a symbol font are stored as
// Latin letters and shown as the symbols that the font's encoding gives them.
enum Charset : int {
    CharsetAnsi = 0,
    CharsetSymbol = 2,
    CharsetEastEurope = 238,
};

struct FontChoice {
    const char* name;
    double points;
    int weight; // 400 normal, 700 bold
    Charset charset;
};

struct Rect {
    int left, top, width, height;
};

struct ControlLayout {
    int id;
    const char* name;
    ControlKind kind;
    const char* container; // nullptr: the window itself
    const char* text; // caption or text; nullptr where the kind has none
    bool visible;
    int tabIndex;
    Rect twips;
    const FontChoice* font; // nullptr: the platform's default font
    std::optional<Color> backColor; // nullopt: the platform's default for the kind

    // Text boxes only: shown without a border, read-only and skipped by Tab,
    // which makes them read as captions.
    bool caption = false;

    // Horizontal scroll bars only: their two ends and their start position.
    int min = 0, max = 0, value = 0;

    // What screen readers call the control where its text does not say it;
    // nullptr: its text.
    const char* accessibleName = nullptr;
};

// The character set of a control's texts: its font's, or ANSI without one.
constexpr Charset charsetOf(const ControlLayout& control)
{
    return control.font ? control.font->charset : CharsetAnsi;
}

// One control that must stand in front of another it overlaps.
struct Stacking {
    const char* front;
    const char* behind;
};

// What a screen reader is told about the picture a form's handlers draw, and
// about its runs. Texts are UTF-8.
struct PictureNarration {
    // The part of the window the picture covers, in pixels of the window.
    int left, top, width, height;
    // The control after which Tab reaches the picture (nullptr: the toolkit's order).
    const char* tabAfter;
    const char* name; // what the picture is
    const char* blank; // what it shows before the first run
    const char* drawing; // ... while a run draws it
    const char* finished; // ... once a run has ended
    const char* runStarted; // said when a run starts
    const char* runEnded; // said when it ends
};

struct FormLayout {
    const char* name;
    const char* caption;
    int clientWidth, clientHeight; // twips
    Color backColor;
    std::span<const ControlLayout> controls;
    std::span<const Stacking> stacking;
    // nullptr: the picture is not told to screen readers.
    const PictureNarration* narration = nullptr;
};

constexpr int TwipsPerPixel = 15;

} // namespace rt
