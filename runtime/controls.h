#pragma once

#include "layout.h"

#include <cstdint>
#include <string>
#include <string_view>

class QWidget;

namespace rt {

class Form;

// A control on a form, reached by its name. The properties are those a
// handler may read or set; everything else stays as the layout built it.
class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    const std::string& name() const { return name_; }
    ControlKind kind() const { return kind_; }

    // The control's own Visible property (a control in a hidden frame keeps
    // its own value).
    bool isVisible() const;
    void setVisible(bool visible);

    // Position within the container, in the form's current scale mode.
    void setLeft(float left);
    void setTop(float top);

    QWidget* widget() const { return widget_; }

protected:
    Control(Form& form, const ControlSpec& layout, QWidget* widget);

    Form& form_;

private:
    std::string name_;
    ControlKind kind_;
    QWidget* widget_;
};

class Label : public Control {
public:
    Label(Form& form, const ControlSpec& layout, QWidget* widget) : Control(form, layout, widget) { }
};

class CommandButton : public Control {
public:
    CommandButton(Form& form, const ControlSpec& layout, QWidget* widget) : Control(form, layout, widget) { }
};

class Frame : public Control {
public:
    Frame(Form& form, const ControlSpec& layout, QWidget* widget) : Control(form, layout, widget) { }
};

// A text box keeps its text as stored; in a symbol font it shows the symbols
// that the stored letters stand for.
class TextBox : public Control {
public:
    TextBox(Form& form, const ControlSpec& layout, QWidget* widget);

    const std::string& text() const { return text_; }
    void setText(std::string_view text);

    // Called by the widget when the user edits the text.
    void textEdited(std::string text) { text_ = std::move(text); }

private:
    std::string text_;
    Charset charset_;
};

class OptionButton : public Control {
public:
    OptionButton(Form& form, const ControlSpec& layout, QWidget* widget) : Control(form, layout, widget) { }

    bool value() const;
    // Setting True selects this option and clears the others of its container.
    void setValue(bool value);
};

class ScrollBar : public Control {
public:
    ScrollBar(Form& form, const ControlSpec& layout, QWidget* widget) : Control(form, layout, widget) { }

    std::int16_t value() const;
    void setValue(std::int16_t value);
};

} // namespace rt
