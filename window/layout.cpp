// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/layout.h"

namespace ondaro {

namespace {

using enum rt::ControlKind;
using rt::CharsetEastEurope;
using rt::CharsetSymbol;

namespace font {
    // The controls table stores the address of these constants, not a copy, so they need static
    // storage, which namespace scope gives them; a constexpr table could not point at locals.
    // Several rows share one font, so an edit here restyles each of them: A serves both the
    // caption "sine function" and the small "r" labels. The weight and the texts also reach
    // web/page_texts.cpp, whose output decides which characters the page embeds.
    constexpr rt::FontChoice A { "MS Sans Serif", 12, 400, CharsetEastEurope };
    // Serves nT alone and has the size of C, because nT continues nOmega's caption: nOmega starts
    // at 10440 and is 735 wide, so it ends at 11175, and nT begins at 11160. Side by side they
    // read as phi = omega t, so change B and C together.
    constexpr rt::FontChoice B { "Times New Roman", 14.25, 400, CharsetEastEurope };
    // Face and charset belong together here: with a Latin face the rows that use C would show a
    // plain "j" or "j = w" instead of the Greek letters.
    constexpr rt::FontChoice C { "Symbol", 14.25, 400, CharsetSymbol };
    constexpr rt::FontChoice D { "MS Sans Serif", 9.75, 700, CharsetEastEurope };
    // From here on the weight is 700, bold, against 400 above: D is for the frame's caption, E for
    // Exit, F for Start and the two headline labels.
    constexpr rt::FontChoice E { "Times New Roman", 14.25, 700, CharsetEastEurope };
    constexpr rt::FontChoice F { "Times New Roman", 15.75, 700, CharsetEastEurope };
    // Typed as a pointer so that the font column accepts either this or the address of a font.
    // Rows with it name no font of their own.
    constexpr const rt::FontChoice* none = nullptr;
} // namespace font

// The three bytes are equal, 192 each, so the value reads the same whichever end holds red. The
// form's own background uses it too, so grey captions blend into the window.
constexpr rt::Color grey = 0xC0C0C0;
constexpr rt::Color white = rt::RGB(255, 255, 255);
// An empty optional means that no colour is chosen, which differs from black, a real colour with
// the value 0.
constexpr std::optional<rt::Color> platform = std::nullopt;
// A null container puts the control directly on the form. The option buttons name "frmAnimace"
// instead, and their positions fit inside that frame: opPomalá ends at 720 + 255 = 975, within the
// height of 1095.
constexpr const char* window = nullptr;
// Hidden does not mean unused: nSpomaleni is never shown at the start, yet the handlers keep the
// delay count in its text, so its row must stay.
constexpr bool shown = true, hidden = false;

// The texts in the symbol font are Latin letters that show Greek ones:
// "j" is phi and "w" is omega.
// clang-format off
constexpr rt::ControlLayout controls[] = {
//   id  name               kind           container     text                          visible tab  left   top   width height  font         back
    { 1, "nSineFunction",   TextBox,       window,       "sine function",              shown,  21, { 8520, 1080, 1455, 285 }, &font::A, grey, true },
    { 2, "nComplexNum",     TextBox,       window,       "complex number",             shown,  20, {  960, 1080, 1935, 375 }, &font::A, grey, true },
    { 3, "nY",              TextBox,       window,       "y",                          hidden, 19, { 7320, 1440,  255, 375 }, &font::A, grey, true },
    { 4, "nI",              TextBox,       window,       "i",                          hidden, 18, { 1920, 1440,  375, 300 }, &font::A, grey, true },
    { 5, "nT",              TextBox,       window,       "t",                          hidden, 17, {11160, 3120,  375, 375 }, &font::B, grey, true },
    { 6, "nOmega",          TextBox,       window,       "j = w",                      hidden, 16, {10440, 3090,  735, 375 }, &font::C, grey, true },
    { 7, "nFi",             TextBox,       window,       "j",                          shown,  15, { 5160, 1050,  285, 405 }, &font::C, grey, true },
    { 8, "nVector",         TextBox,       window,       "vector ( r,     )",          shown,  14, { 4080, 1080, 1935, 360 }, &font::A, grey, true },
    { 9, "nFiEuler",        TextBox,       window,       "j",                          hidden, 13, { 2640, 2520,  255, 375 }, &font::C, grey, true },
    {10, "nFiVector",       TextBox,       window,       "j",                          hidden, 12, { 5280, 2520,  255, 375 }, &font::C, platform, true },
    {11, "HScroll1",        HScrollBar,    window,       nullptr,                      shown,  11, { 4560,  600, 2055, 255 }, font::none, platform, false, 1, 30000, 1, "Pace, from fast at the left to slow at the right" },
    {12, "frmAnimace",      Frame,         window,       "Animace",                    hidden,  7, {  480, 4560, 1215, 1095 }, &font::D, grey },
    {13, "opPomalá",        OptionButton,  "frmAnimace", "Pomalá",                     shown,  10, {  120,  720,  855, 255 }, font::none, grey },
    {14, "opPomalejší",     OptionButton,  "frmAnimace", "Pomalejší",                  shown,   9, {  120,  480,  975, 255 }, font::none, grey },
    {15, "opRxchlá",        OptionButton,  "frmAnimace", "Rychlá",                     shown,   8, {  120,  240,  855, 255 }, font::none, grey },
    {16, "nSpomaleni",      TextBox,       window,       "Spomaleni",                  hidden,  6, { 6600,  720,  855, 375 }, font::none, platform },
    {17, "cmdKonec",        CommandButton, window,       "Exit",                       shown,   3, { 9840,  120,  975, 495 }, &font::E, grey },
    {18, "ComSinusovka",    CommandButton, window,       "Start",                      shown,   0, { 8640,  120,  975, 495 }, &font::F, platform },
    {19, "labPolomerE",     Label,         window,       "r",                          hidden,  5, {  480,  240,  135, 255 }, &font::A, grey },
    {20, "labKlepnuti",     Label,         window,       "Please press button Start",  shown,   4, { 3960, 4560, 3495, 375 }, &font::F, grey },
    {21, "labPolomer",      Label,         window,       "r",                          hidden,  2, { 1800,  240,  135, 255 }, &font::A, white },
    {22, "LabReprezentace", Label,         window,       "Ondaro",                     shown,   1, { 5040,  240, 1335, 375 }, &font::F, grey },
};
// clang-format on

// The phi of nFi shows in the gap that nVector's caption leaves for it.
constexpr rt::Stacking stacking[] = {
    { "nFi", "nVector" },
};

// What a screen reader says of the picture: it covers the band that Start
// paints, from row 111 down, and Tab reaches it last.
constexpr rt::PictureNarration narration {
    0,
    111,
    800,
    470,
    "HScroll1",
    "Picture of a point turning on a circle and the sine curve it draws",
    "Nothing is drawn yet: the picture is empty and grey. Start draws it.",
    "Being drawn: an angle turns from 0 to 400 degrees, and the sine curve grows with it.",
    "Three pictures of one angle that turned from 0 to 400 degrees. "
    "Left, the complex plane: a circle on the real and imaginary axes, i, with the point at the "
    "final angle, a dotted line from the centre to it, the ring the point swept in white and a "
    "spiral that grows from the centre. "
    "Middle: a vector turning in a circle, the disc it swept in white, a second spiral, and the "
    "angle phi. "
    "Right: the sine of the angle, y, against phi = omega t on the time axis, from 0 to 400 degrees, "
    "one whole wave and a little more; a dotted line runs level from the tip of the vector to the "
    "end of the curve. Start draws it again.",
    "Drawing the picture. Keys and clicks wait until it is finished.",
    "The picture is finished.",
};

// Joins the tables above, which must therefore be defined first. The title is glued together from
// adjacent literals, so ONDARO_HOMEPAGE has to expand to a string literal. Control names are plain
// strings matched elsewhere, in the stacking, the narration and window/handlers.cpp; the compiler
// won't notice if a renamed control is missed in one of them.
constexpr rt::FormLayout frmOndaro {
    "frmOndaro",
    "Ondaro - " ONDARO_HOMEPAGE,
    11715,
    8595,
    grey,
    controls,
    stacking,
    &narration,
};

} // namespace

// Hands out the one constant object, which lasts for the whole run, so callers may keep the
// reference.
const rt::FormLayout& frmOndaroLayout() { return frmOndaro; }

// The view covers a string literal and so never dangles; it comes from the same macro as the
// title, which keeps the two alike.
std::string_view homepage() { return ONDARO_HOMEPAGE; }

} // namespace ondaro
