// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/forms/controls.h"

#include "core/forms/runtime_error.h"
#include "core/forms/text_encoding.h"

#include <cmath>
#include <limits>

namespace rt {

namespace {

// Keeps the run-time state of a form's controls, starting from their layout records, whose twips
// become whole pixels here. Setters store the new state first and then report it to the host
// through changed(), so a host that reads the control back during the call sees the new value.
// Positions and scroll values are checked before anything is stored, so a rejected one leaves the
// control as it was.
PixelRect pixelRect(const Rect& twips)
{
    return { twipsToPixels(twips.left), twipsToPixels(twips.top), twipsToPixels(twips.width),
        twipsToPixels(twips.height) };
}

// A position in pixels as a whole pixel the window can hold.
int wholePixel(double pixels, const char* operation)
{
    const double rounded = std::round(pixels);
    // The limit is 32767 * 2 = 65534 pixels either way. The negated comparison also rejects NaN,
    // and it has to come before the cast, which is undefined for values an int can't hold.
    if (!(std::abs(rounded) <= std::numeric_limits<std::int16_t>::max() * 2.0))
        throw RuntimeError(operation, "position out of range");
    return static_cast<int>(rounded);
}

} // namespace

Control::Control(ControlHost& host, const ControlLayout& layout)
    : host_(host)
    , layout_(layout)
    , name_(layout.name)
    , visible_(layout.visible)
    , geometry_(pixelRect(layout.twips))
{
    if (layout.kind != ControlKind::TextBox && layout.kind != ControlKind::HScrollBar && layout.text)
        caption_ = shownText(layout.text, charsetOf(layout));
}

void Control::changed(Property property) { host_.controlChanged(*this, property); }

void Control::setVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    changed(Property::Visible);
}

void Control::setLeft(float left)
{
    geometry_.left = wholePixel(host_.toPixels(left), "Left");
    changed(Property::Position);
}

void Control::setTop(float top)
{
    geometry_.top = wholePixel(host_.toPixels(top), "Top");
    changed(Property::Position);
}

bool Control::takesFocus() const
{
    switch (kind()) {
    case ControlKind::CommandButton:
    case ControlKind::OptionButton:
    case ControlKind::HScrollBar: return true;
    case ControlKind::TextBox: return !layout_.caption;
    case ControlKind::Label:
    case ControlKind::Frame: return false;
    }
    return false;
}

TextBox::TextBox(ControlHost& host, const ControlLayout& layout) : Control(host, layout), text_(layout.text ? layout.text : "")
{
}

void TextBox::setText(std::string_view text)
{
    text_ = text;
    changed(Property::Text);
}

// Converted anew at each call from the text as set. The rt:: is needed because this member's name
// hides the free function.
std::string TextBox::shownText() const { return rt::shownText(text_, charsetOf(layout())); }

void OptionButton::setValue(bool value)
{
    if (value) {
        // The others of the same container are cleared first, so that the
        // view never shows two selected.
        for (const auto& c : host().controls()) {
            if (c.get() == this || c->kind() != ControlKind::OptionButton)
                continue;
            auto& other = static_cast<OptionButton&>(*c);
            const char* a = other.layout().container;
            const char* b = layout().container;
            // Two null containers count as the same one; otherwise the names are compared by
            // content, not by pointer.
            const bool sameContainer = (!a && !b) || (a && b && std::string_view(a) == b);
            if (sameContainer && other.value_) {
                other.value_ = false;
                other.changed(Property::Value);
            }
        }
    }
    // Reached even when the value is unchanged, so the host is notified each time. Setting false
    // clears this button alone and selects no other.
    value_ = value;
    changed(Property::Value);
}

ScrollBar::ScrollBar(ControlHost& host, const ControlLayout& layout)
    : Control(host, layout), value_(static_cast<std::int16_t>(layout.value))
{
}

void ScrollBar::setValue(std::int16_t value)
{
    if (value < minimum() || value > maximum())
        throw RuntimeError("Value", std::to_string(value) + " is outside the scroll bar's range");
    // Setting the current value again ends here, without notifying the host.
    if (value == value_)
        return;
    value_ = value;
    changed(Property::Value);
    host().valueChanged(*this);
}

} // namespace rt
