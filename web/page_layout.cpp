// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_layout.h"

#include "core/forms/controls.h"
#include "core/forms/font_substitutes.h"
#include "core/forms/text_encoding.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string_view>

namespace web {

std::string cssColor(rt::Color color)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rt::redOf(color), rt::greenOf(color), rt::blueOf(color));
    return text;
}

std::string cssFamilies(const rt::FontChoice& font)
{
    // Only the embedded families: the page looks the same on every machine,
    // whatever fonts it has installed.
    std::string list;
    for (const char* family : rt::substituteFamilies(font.name)) {
        if (!list.empty())
            list += ", ";
        list += '"';
        list += family;
        list += '"';
    }
    return list.empty() ? std::string("sans-serif") : list + ", sans-serif";
}

namespace {

const char* kindOf(const rt::ControlLayout& c)
{
    switch (c.kind) {
    case rt::ControlKind::Label: return "label";
    case rt::ControlKind::TextBox: return c.caption ? "caption" : "textbox";
    case rt::ControlKind::CommandButton: return "button";
    case rt::ControlKind::OptionButton: return "option";
    case rt::ControlKind::Frame: return "frame";
    case rt::ControlKind::HScrollBar: return "hscroll";
    }
    return "label";
}

// Stacking order: the layout's order, later controls in front, with each
// control that must stand behind another moved to just under it.
std::vector<std::string_view> stackingOrder(const rt::FormLayout& form)
{
    std::vector<std::string_view> order;
    for (const rt::ControlLayout& c : form.controls)
        order.emplace_back(c.name);
    for (const rt::Stacking& s : form.stacking) {
        std::erase(order, std::string_view(s.behind));
        order.insert(std::find(order.begin(), order.end(), std::string_view(s.front)), s.behind);
    }
    return order;
}

} // namespace

PageLayout pageLayout(const rt::FormLayout& form)
{
    PageLayout page;
    page.name = form.name;
    page.caption = form.caption;
    page.width = rt::twipsToPixels(form.clientWidth);
    page.height = rt::twipsToPixels(form.clientHeight);
    page.background = cssColor(form.backColor);
    page.color = cssColor(0); // the platform's default text colour: black
    page.fontFamilies = cssFamilies(rt::defaultFontChoice);
    page.fontPixels = rt::pixelSize(rt::defaultFontChoice);

    const std::vector<std::string_view> stack = stackingOrder(form);
    auto stackIndex = [&](std::string_view name) {
        return static_cast<int>(std::find(stack.begin(), stack.end(), name) - stack.begin()) + 1;
    };

    std::vector<std::size_t> byTab(form.controls.size());
    std::iota(byTab.begin(), byTab.end(), 0);
    std::stable_sort(byTab.begin(), byTab.end(),
        [&](std::size_t a, std::size_t b) { return form.controls[a].tabIndex < form.controls[b].tabIndex; });

    std::vector<bool> added(form.controls.size(), false);
    auto add = [&](auto& self, std::size_t i) -> void {
        if (added[i])
            return;
        const rt::ControlLayout& c = form.controls[i];
        if (c.container) {
            for (std::size_t j = 0; j < form.controls.size(); ++j)
                if (std::string_view(form.controls[j].name) == c.container)
                    self(self, j);
        }
        added[i] = true;
        const rt::FontChoice& font = c.font ? *c.font : rt::defaultFontChoice;
        ControlElement e;
        e.kind = kindOf(c);
        e.name = c.name;
        e.container = c.container ? c.container : "";
        e.text = c.text ? rt::shownText(c.text, rt::charsetOf(c)) : "";
        e.left = rt::twipsToPixels(c.twips.left);
        e.top = rt::twipsToPixels(c.twips.top);
        e.width = rt::twipsToPixels(c.twips.width);
        e.height = rt::twipsToPixels(c.twips.height);
        e.visible = c.visible;
        e.stackOrder = stackIndex(c.name);
        e.fontFamilies = cssFamilies(font);
        e.fontPixels = rt::pixelSize(font);
        e.fontWeight = font.weight;
        e.background = c.backColor ? cssColor(*c.backColor) : "";
        e.min = c.min;
        e.max = c.max;
        e.value = c.value;
        e.accessibleName = c.accessibleName ? c.accessibleName : "";
        page.controls.push_back(std::move(e));
    };
    for (std::size_t i : byTab)
        add(add, i);
    return page;
}

} // namespace web
