// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints frmOndaro's layout table as JSON, places in pixels of 15 twips, for
// the page's elements to be checked against it.

#include "core/forms/text_encoding.h"
#include "window/layout.h"

#include <cstdio>
#include <string>

namespace {

// Makes a JSON string of the text, with a backslash before each quote and backslash, so that a"b
// comes out as "a\"b". main passes every text from the table through here; the words from kindName
// are fixed and need no escaping.
std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// With no default case, a compiler can warn when a new kind lacks a word here; the empty string is
// for a value outside the cases.
const char* kindName(rt::ControlKind kind)
{
    switch (kind) {
    case rt::ControlKind::Label: return "label";
    case rt::ControlKind::TextBox: return "textbox";
    case rt::ControlKind::CommandButton: return "button";
    case rt::ControlKind::OptionButton: return "option";
    case rt::ControlKind::Frame: return "frame";
    case rt::ControlKind::HScrollBar: return "hscroll";
    }
    return "";
}

} // namespace

int main()
{
    const rt::FormLayout& form = ondaro::frmOndaroLayout();
    // A double, so that the divisions below keep fractions: 100 twips print as 6.66667, not 6.
    constexpr double px = rt::TwipsPerPixel;
    std::printf("{\"name\": %s, \"width\": %g, \"height\": %g, \"controls\": [\n", quoted(form.name).c_str(),
        form.clientWidth / px, form.clientHeight / px);
    // The comma goes before each control but the first, since JSON allows none after the last.
    bool first = true;
    for (const rt::ControlLayout& c : form.controls) {
        // The strings made for this call live until printf returns, so their c_str() pointers hold
        // that long. A control without a container, font or back colour gets null there, and one
        // without a font also gets 0 for points and weight.
        std::printf("%s{\"name\": %s, \"kind\": \"%s\", \"caption\": %s, \"container\": %s, \"text\": %s, "
                    "\"left\": %g, \"top\": %g, \"width\": %g, \"height\": %g, \"visible\": %s, \"tabIndex\": %d, "
                    "\"font\": %s, \"points\": %g, \"weight\": %d, \"back\": %s}",
            first ? "" : ",\n", quoted(c.name).c_str(), kindName(c.kind), c.caption ? "true" : "false",
            c.container ? quoted(c.container).c_str() : "null",
            quoted(c.text ? rt::shownText(c.text, rt::charsetOf(c)) : "").c_str(), c.twips.left / px,
            c.twips.top / px, c.twips.width / px, c.twips.height / px, c.visible ? "true" : "false",
            c.tabIndex, c.font ? quoted(c.font->name).c_str() : "null", c.font ? c.font->points : 0,
            c.font ? c.font->weight : 0, c.backColor ? std::to_string(*c.backColor).c_str() : "null");
        first = false;
    }
    std::printf("\n]}\n");
    return 0;
}
