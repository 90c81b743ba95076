// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/forms/form.h"

#include "core/forms/canvas.h"

#include <algorithm>

namespace rt {

namespace {

// Builds a window's controls from its layout and connects them, the canvas and the view to the
// dispatcher. Handlers sit in a map keyed by event and control name, and what is raised goes
// through the dispatcher's queue. Drawing goes to a replaceable surface, normally the canvas,
// while control changes collect in a list; show later hands both to the view. The loaded flag
// decides whether a bound handler is raised at all.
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

// The class made here must match the kind, since find casts on the kind alone. Label,
// CommandButton and Frame are aliases of Control, so they share the plain class.
std::unique_ptr<Control> makeControl(Form& form, const ControlLayout& c)
{
    switch (c.kind) {
    case ControlKind::TextBox: return std::make_unique<TextBox>(form, c);
    case ControlKind::OptionButton: return std::make_unique<OptionButton>(form, c);
    case ControlKind::HScrollBar: return std::make_unique<ScrollBar>(form, c);
    case ControlKind::Label:
    case ControlKind::CommandButton:
    case ControlKind::Frame: break;
    }
    return std::make_unique<Control>(form, c);
}

} // namespace

// The form and its controls keep references into the layout, which must therefore outlive them.
// Attaching comes last, so a layout error thrown earlier leaves no pointer to a half-built form in
// the dispatcher.
Form::Form(const FormLayout& layout, Dispatcher& dispatcher)
    : layout_(layout), dispatcher_(dispatcher), name_(layout.name)
{
    checkColor(layout.backColor, "BackColor");
    for (const ControlLayout& c : layout.controls) {
        if (c.container)
            control(c.container); // a container stands before what it holds
        if (c.backColor)
            checkColor(*c.backColor, "BackColor");
        auto made = makeControl(*this, c);
        // The map holds a plain pointer and controls_ takes ownership just below; moving the
        // unique_ptr leaves the control at the same address.
        if (!byName_.emplace(c.name, made.get()).second)
            throw RuntimeError(c.name, "two controls are named " + std::string(c.name));
        controls_.push_back(std::move(made));
    }
    // The lookups serve only to throw on a stacking entry that names an unknown control.
    for (const Stacking& s : layout.stacking) {
        control(s.front);
        control(s.behind);
    }
    // Tab order: the controls that can take the focus, by rising tab index.
    for (const auto& c : controls_)
        if (c->takesFocus())
            tabOrder_.push_back(c.get());
    // Stable, so controls with equal tab indexes keep the order of the layout.
    std::stable_sort(tabOrder_.begin(), tabOrder_.end(),
        [](const Control* a, const Control* b) { return a->layout().tabIndex < b->layout().tabIndex; });

    // The view is created once the controls and tab order are complete, but before the canvas,
    // which needs its pixel ratio; canvas_ and surface_ are still null during this call.
    view_ = dispatcher_.face().createView(*this);
    canvas_ = std::make_unique<Canvas>(
        width(), height(), layout.backColor, view_->devicePixelRatio(), dispatcher_.frameClock());
    // The mask keeps the low 24 bits: 0xFF102030 becomes 0x102030.
    canvas_->setForeColor(view_->defaultForeColor() & 0xFFFFFF);
    surface_ = canvas_.get();
    dispatcher_.attach(this);
}

// Left to themselves, members are destroyed in reverse order of declaration, which would free
// canvas_ before view_; hence the explicit reset.
Form::~Form()
{
    dispatcher_.detach(this);
    // The view goes first: it may still read the picture while it closes.
    view_.reset();
}

int Form::width() const { return twipsToPixels(layout_.clientWidth); }
int Form::height() const { return twipsToPixels(layout_.clientHeight); }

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
    // Load is stored under an empty name, the same key that load() raises.
    const std::string key = event == Event::Load ? std::string() : std::string(control);
    if (event != Event::Load)
        this->control(control); // an unknown name fails here, at binding
    handlers_[{ event, key }] = std::move(handler);
}

// Loading is checked when the event is raised, not when it runs. The queue gets a copy of the
// handler, so binding another later leaves a waiting one as it was.
void Form::raise(Event event, const std::string& control)
{
    auto it = handlers_.find({ event, control });
    if (it == handlers_.end() || !loaded_)
        return;
    dispatcher_.raise(it->second);
}

void Form::load()
{
    // Set before raising, because raise drops the events of a form that is not loaded.
    loaded_ = true;
    raise(Event::Load, {});
    if (!loaded_) // Load may unload the form again
        return;
    view_->shown(true, canvas_->picture());
}

void Form::Unload()
{
    if (!loaded_)
        return;
    loaded_ = false;
    view_->shown(false, canvas_->picture());
}

void Form::click(std::string_view name)
{
    Control& c = control(name);
    if (!loaded_)
        return;
    // An option takes its value as it is clicked; its handler runs in turn.
    if (c.kind() == ControlKind::OptionButton)
        static_cast<OptionButton&>(c).setValue(true);
    raise(Event::Click, c.name());
}

void Form::changeValue(std::string_view name, int value)
{
    ScrollBar& bar = scrollBar(name);
    // Clamped while still an int: with a range of 0 to 100, 70000 becomes 100, whereas narrowing
    // first would turn it into 4464.
    bar.setValue(static_cast<std::int16_t>(std::clamp(value, bar.minimum(), bar.maximum())));
}

void Form::editText(std::string_view name, std::string text) { textBox(name).edited(std::move(text)); }

void Form::requestClose()
{
    // Queued directly, so closing needs no bound handler, and the dispatcher looks for loaded
    // forms once its queue has emptied.
    dispatcher_.raise([this] { Unload(); });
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

Color Form::foreColor() const { return canvas_->foreColor(); }

void Form::setForeColor(Color color) { canvas_->setForeColor(color); }

void Form::setSurface(Surface* surface) { surface_ = surface ? surface : canvas_.get(); }

void Form::setDevicePixelRatio(double ratio) { canvas_->setDevicePixelRatio(ratio); }

// Uses the canvas's scale even while setSurface sends drawing elsewhere.
double Form::toPixels(float length) const { return length * canvas_->scale(); }

void Form::controlChanged(Control& control, Property property)
{
    const std::pair<Control*, Property> change { &control, property };
    // The view reads the control's state as it is handed the change: one
    // entry for each property is enough.
    if (std::find(changes_.begin(), changes_.end(), change) == changes_.end())
        changes_.push_back(change);
    dispatcher_.frameClock().controlChanged();
}

void Form::show(Showing how)
{
    // The list is emptied before the loop, so a change reported while the view is being updated
    // waits for the next call instead of altering the list being walked.
    if (!changes_.empty() && view_)
        for (const auto& [control, property] : std::exchange(changes_, {}))
            view_->changed(*control, property);
    if (!canvas_->hasDirty())
        return;
    // The dirty area is taken even when nothing is presented. For an unloaded form it can be
    // dropped, since load hands the view the whole picture.
    if (how == Showing::WhenPainted || !view_ || !loaded_) {
        const PixelRect dirty = canvas_->takeDirty();
        if (view_ && how == Showing::WhenPainted)
            view_->invalidate(canvas_->picture(), dirty);
        return;
    }
    view_->presentParts(canvas_->picture(), canvas_->takeDirtyParts());
}

} // namespace rt
