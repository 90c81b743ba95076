// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Interim: the forms runtime's interface (runtime/form.h, controls.h,
// dispatcher.h) served by the page, so that the window's handlers and the
// Start run compile unchanged for the browser until the toolkit-free forms
// model takes this file's place. The page's elements are the controls'
// widgets: they hold what a widget holds on the desktop (shown, checked,
// the scroll bar's value); the dispatcher runs one handler at a time, holds
// the page's input meanwhile and lets the browser run on the picture's beat.

#include "canvas.h"

#include "../dom.h"
#include "../page_layout.h"

#include "runtime/conversion.h"
#include "runtime/form.h"
#include "runtime/symbol_font.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

const char* kindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Label: return "label";
    case ControlKind::TextBox: return "text box";
    case ControlKind::CommandButton: return "command button";
    case ControlKind::OptionButton: return "option button";
    case ControlKind::Frame: return "frame";
    case ControlKind::HScrollBar: return "scroll bar";
    }
    return "control";
}

// The message box's title: the program's name.
constexpr const char* programName = "Ondaro";

void showError(const RuntimeError& error)
{
    web::showMessage(programName, error.operation() + ": " + error.what());
}

} // namespace

// --- dispatcher ------------------------------------------------------------

Dispatcher::Dispatcher() : reporter_(showError) { }

void Dispatcher::raise(Handler handler)
{
    pending_.push_back(std::move(handler));
    if (!running_)
        runPending();
}

void Dispatcher::runPending()
{
    running_ = true;
    web::holdInput(true);
    while (!pending_.empty()) {
        Handler handler = std::move(pending_.front());
        pending_.pop_front();
        try {
            handler();
        } catch (const RuntimeError& error) {
            report(error);
        } catch (const std::exception& error) {
            report(RuntimeError("Internal error", error.what()));
        } catch (...) {
            report(RuntimeError("Internal error", "the handler threw something that is no exception"));
        }
        presentAll();
    }
    running_ = false;
    const bool anyLoaded = std::any_of(forms_.begin(), forms_.end(), [](Form* f) { return f->isLoaded(); });
    if (!anyLoaded && onAllUnloaded_)
        onAllUnloaded_();
    // Input the page held meanwhile is handed over now, in order.
    web::holdInput(false);
}

void Dispatcher::serveWindowSystem()
{
    if (!running_ || serving_)
        return;
    serving_ = true;
    served_ = true;
    web::yieldToBrowser();
    serving_ = false;
}

void Dispatcher::report(const RuntimeError& error)
{
    presentAll();
    try {
        reporter_(error);
    } catch (...) {
    }
}

void Dispatcher::presentAll()
{
    for (Form* form : forms_)
        form->present();
}

void Dispatcher::attach(Form* form) { forms_.push_back(form); }
void Dispatcher::detach(Form* form) { std::erase(forms_, form); }

// --- controls --------------------------------------------------------------

Control::Control(Form& form, const ControlSpec& layout, QWidget* widget)
    : form_(form), name_(layout.name), kind_(layout.kind), widget_(widget)
{
}

bool Control::isVisible() const { return web::isShown(name_); }
void Control::setVisible(bool visible) { web::setVisible(name_, visible); }

void Control::setLeft(float left)
{
    web::setPosition(name_, static_cast<int>(std::lround(form_.toPixels(left))), web::KeepEdge);
}

void Control::setTop(float top)
{
    web::setPosition(name_, web::KeepEdge, static_cast<int>(std::lround(form_.toPixels(top))));
}

TextBox::TextBox(Form& form, const ControlSpec& layout, QWidget* widget)
    : Control(form, layout, widget), text_(layout.text ? layout.text : ""), charset_(charsetOf(layout))
{
}

void TextBox::setText(std::string_view text)
{
    text_ = text;
    web::setText(name(), shownText(text_, charset_));
}

bool OptionButton::value() const { return web::isChecked(name()); }
void OptionButton::setValue(bool value) { web::setChecked(name(), value); }

std::int16_t ScrollBar::value() const { return static_cast<std::int16_t>(web::scrollValue(name())); }

void ScrollBar::setValue(std::int16_t value)
{
    if (!web::setScrollValue(name(), value))
        throw RuntimeError("Value", std::to_string(value) + " is outside the scroll bar's range");
}

// --- form ------------------------------------------------------------------

Form::Form(const FormSpec& layout, Dispatcher& dispatcher) : dispatcher_(dispatcher), name_(layout.name)
{
    const web::PageLayout page = web::pageLayout(layout);
    web::createWindow(page.name, page.caption, page.width, page.height, page.background, page.color,
        page.fontFamilies, page.fontPixels);
    canvas_ = std::make_unique<Canvas>(
        page.width, page.height, layout.backColor, dispatcher_, [this] { return foreColor_; });
    surface_ = canvas_.get();
    for (const web::ControlElement& e : page.controls)
        web::createControl(e);
    build(layout);
    web::onEdit([this](const std::string& name, const std::string& text) {
        if (auto it = byName_.find(name); it != byName_.end() && it->second->kind() == ControlKind::TextBox)
            static_cast<TextBox*>(it->second)->textEdited(text);
    });
    web::onClose([this] { dispatcher_.raise([this] { Unload(); }); });
    dispatcher_.attach(this);
}

Form::~Form() { dispatcher_.detach(this); }

void Form::build(const FormSpec& layout)
{
    for (const ControlSpec& c : layout.controls) {
        std::unique_ptr<Control> control;
        switch (c.kind) {
        case ControlKind::Label: control = std::make_unique<Label>(*this, c, nullptr); break;
        case ControlKind::TextBox: control = std::make_unique<TextBox>(*this, c, nullptr); break;
        case ControlKind::CommandButton: control = std::make_unique<CommandButton>(*this, c, nullptr); break;
        case ControlKind::OptionButton: control = std::make_unique<OptionButton>(*this, c, nullptr); break;
        case ControlKind::Frame: control = std::make_unique<Frame>(*this, c, nullptr); break;
        case ControlKind::HScrollBar: control = std::make_unique<ScrollBar>(*this, c, nullptr); break;
        }
        // What the user does to the control's element raises its events.
        web::onUserAction(c.name, [this, name = std::string(c.name)](web::UserAction action) {
            raise(action == web::UserAction::Change ? Event::Change : Event::Click, name);
        });
        byName_.emplace(c.name, control.get());
        controls_.push_back(std::move(control));
    }
}

template <class T> T& Form::find(std::string_view name, ControlKind kind)
{
    Control& c = control(name);
    if (c.kind() != kind)
        throw RuntimeError(std::string(name), std::string(name) + " is not a " + kindName(kind));
    return static_cast<T&>(c);
}

Control& Form::control(std::string_view name)
{
    auto it = byName_.find(name);
    if (it == byName_.end())
        throw RuntimeError(std::string(name), "no control named " + std::string(name) + " on " + name_);
    return *it->second;
}

Label& Form::label(std::string_view name) { return find<Label>(name, ControlKind::Label); }
TextBox& Form::textBox(std::string_view name) { return find<TextBox>(name, ControlKind::TextBox); }
CommandButton& Form::commandButton(std::string_view name)
{
    return find<CommandButton>(name, ControlKind::CommandButton);
}
OptionButton& Form::optionButton(std::string_view name)
{
    return find<OptionButton>(name, ControlKind::OptionButton);
}
ScrollBar& Form::scrollBar(std::string_view name) { return find<ScrollBar>(name, ControlKind::HScrollBar); }
Frame& Form::frame(std::string_view name) { return find<Frame>(name, ControlKind::Frame); }

void Form::on(Event event, std::string_view control, Handler handler)
{
    const std::string key = event == Event::Load ? std::string() : std::string(control);
    if (event != Event::Load)
        this->control(control);
    handlers_[{ event, key }] = std::move(handler);
}

void Form::raise(Event event, const std::string& control)
{
    auto it = handlers_.find({ event, control });
    if (it == handlers_.end() || !loaded_)
        return;
    dispatcher_.raise(it->second);
}

void Form::load()
{
    loaded_ = true;
    raise(Event::Load, {});
    if (!loaded_)
        return;
    web::showWindow(true);
    web::focusFirst();
}

void Form::Unload()
{
    if (!loaded_)
        return;
    loaded_ = false;
    web::showWindow(false);
}

void Form::ScaleMode(std::int16_t mode) { surface_->ScaleMode(mode); }
void Form::DrawWidth(std::int16_t width) { surface_->DrawWidth(width); }
void Form::DrawStyle(std::int16_t style) { surface_->DrawStyle(style); }

void Form::Line(float x1, float y1, float x2, float y2, std::optional<Color> color)
{
    surface_->Line(x1, y1, x2, y2, color);
}

void Form::Circle(float x, float y, float radius, std::optional<Color> color)
{
    surface_->Circle(x, y, radius, color);
}

Color Form::foreColor() const { return foreColor_; }

void Form::setForeColor(Color color)
{
    if (color > 0xFFFFFF)
        throw RuntimeError("ForeColor", "invalid colour value " + std::to_string(color));
    foreColor_ = color;
}

void Form::setSurface(Surface* surface) { surface_ = surface ? surface : canvas_.get(); }

double Form::toPixels(float length) const { return length * canvas_->scale(); }

void Form::present() { canvas_->present(); }

QWidget* Form::widget() const { return nullptr; }

} // namespace rt
