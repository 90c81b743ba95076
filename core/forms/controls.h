// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/forms/face.h"
#include "core/forms/form_layout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Control;

// What a control is given by the form that holds it.
class ControlHost {
public:
    // A property changed; the host shows it in its own time.
    virtual void controlChanged(Control& control, Property property) = 0;
    // A scroll bar's value changed, as a move by the user changes it.
    virtual void valueChanged(Control& control) = 0;
    // A length in the current scale mode, in pixels of the window.
    virtual double toPixels(float length) const = 0;
    // Every control of the host, in the order of the layout.
    virtual const std::vector<std::unique_ptr<Control>>& controls() const = 0;
    // The view that shows the host, for a face to find what shows a control.
    virtual FormView* view() const = 0;

protected:
    ~ControlHost() = default;
};

// A control on a form, reached by its name. The properties are those a
// handler may read or set; everything else stays as the layout made it.
// Every change is passed on to its host.
class Control {
public:
    Control(ControlHost& host, const ControlLayout& layout);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    const std::string& name() const { return name_; }
    ControlKind kind() const { return layout_.kind; }
    const ControlLayout& layout() const { return layout_; }
    ControlHost& host() const { return host_; }

    // The caption of a label, button or frame as shown (UTF-8); empty for
    // kinds that have none.
    const std::string& caption() const { return caption_; }

    // The control's own Visible property (a control in a hidden frame keeps
    // its own value).
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);

    // Place and size within the container, in pixels of the window.
    PixelRect geometry() const { return geometry_; }
    // Position within the container, in the form's current scale mode.
    void setLeft(float left);
    void setTop(float top);

    // Whether the keyboard's focus can rest on it (Tab reaches it).
    bool takesFocus() const;

protected:
    void changed(Property property);

private:
    ControlHost& host_;
    const ControlLayout& layout_;
    std::string name_;
    std::string caption_;
    bool visible_;
    PixelRect geometry_;
};

using Label = Control;
using CommandButton = Control;
using Frame = Control;

// A text box keeps its text as stored; in a symbol font it shows the symbols
// that the stored letters stand for.
class TextBox : public Control {
public:
    TextBox(ControlHost& host, const ControlLayout& layout);

    const std::string& text() const { return text_; }
    void setText(std::string_view text);
    // The text as shown (UTF-8).
    std::string shownText() const;

    // The user edited the text.
    void edited(std::string text) { text_ = std::move(text); }

private:
    std::string text_;
};

class OptionButton : public Control {
public:
    OptionButton(ControlHost& host, const ControlLayout& layout) : Control(host, layout) { }

    bool value() const { return value_; }
    // Setting True selects this option and clears the others of its container.
    void setValue(bool value);

private:
    bool value_ = false;
};

class ScrollBar : public Control {
public:
    ScrollBar(ControlHost& host, const ControlLayout& layout);

    std::int16_t value() const { return value_; }
    // Raises Change when the value changes, as a move by the user does.
    void setValue(std::int16_t value);
    int minimum() const { return layout().min; }
    int maximum() const { return layout().max; }

private:
    std::int16_t value_;
};

// Whole pixels for a length in twips, the nearest.
constexpr int twipsToPixels(int twips) { return (twips + TwipsPerPixel / 2) / TwipsPerPixel; }

} // namespace rt
