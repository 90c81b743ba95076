/*
 * Maps control properties onto Qt widgets. Visibility, position, option state and scroll value
 * live in the widget alone; a text box also keeps its stored text, since the widget may show it
 * converted to symbols. The widget pointers are borrowed: Form creates the widgets, and their Qt
 * parents delete them.
 */
#include "controls.h"

#include "form.h"
#include "runtime_error.h"
#include "text_encoding.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QWidget>

#include <cmath>

namespace rt {

Control::Control(Form& form, const ControlSpec& layout, QWidget* widget)
    : form_(form), name_(layout.name), kind_(layout.kind), widget_(widget)
{
}

bool Control::isVisible() const { return !widget_->isHidden(); }

void Control::setVisible(bool visible) { widget_->setVisible(visible); }

void Control::setLeft(float left)
{
    widget_->move(static_cast<int>(std::lround(form_.toPixels(left))), widget_->y());
}

void Control::setTop(float top)
{
    widget_->move(widget_->x(), static_cast<int>(std::lround(form_.toPixels(top))));
}

TextBox::TextBox(Form& form, const ControlSpec& layout, QWidget* widget)
    : Control(form, layout, widget)
    , charset_(charsetOf(layout))
{
    setText(layout.text ? layout.text : "");
}

void TextBox::setText(std::string_view text)
{
    text_ = text;
    // QLineEdit::setText does not emit textEdited, so the displayed text never comes back through
    // textEdited() to overwrite the stored one.
    static_cast<QLineEdit*>(widget())->setText(displayText(text_, charset_));
}

bool OptionButton::value() const { return static_cast<QRadioButton*>(widget())->isChecked(); }

void OptionButton::setValue(bool value)
{
    auto* button = static_cast<QRadioButton*>(widget());
    if (value) {
        // setChecked does not emit clicked, so selecting an option from code raises no Click
        // event.
        button->setChecked(true);
        return;
    }
    // An exclusive button cannot be cleared by itself; clearing it leaves the
    // container with no option selected.
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

std::int16_t ScrollBar::value() const
{
    return static_cast<std::int16_t>(static_cast<QScrollBar*>(widget())->value());
}

void ScrollBar::setValue(std::int16_t value)
{
    auto* bar = static_cast<QScrollBar*>(widget());
    // QScrollBar would quietly bound the value to its range; checking first makes that an error
    // and leaves the bar unchanged.
    if (value < bar->minimum() || value > bar->maximum())
        throw RuntimeError("Value", std::to_string(value) + " is outside the scroll bar's range");
    bar->setValue(value);
}

} // namespace rt
