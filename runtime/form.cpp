/*
 * Turns a layout into a window with named controls and connects it to the dispatcher. The
 * constructor makes the canvas, then the controls; their Qt signals go through raise(), which
 * looks up the bound handler and queues it with the dispatcher. Drawing calls pass to the current
 * surface, normally the canvas. Handlers have to be bound before load() for Load to reach them,
 * and events are dropped while the form is not loaded.
 */
#include "form.h"

#include "canvas.h"
#include "fonts.h"
#include "form_widget.h"
#include "text_encoding.h"
#include "widgets.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>

namespace rt {

namespace {

int px(int twips) { return pixelsOf(twips); }

QRect pixelRect(const Rect& twips)
{
    return QRect(px(twips.left), px(twips.top), px(twips.width), px(twips.height));
}

// There is no default case, so a compiler can warn when a new kind lacks a name; the last return
// covers values outside the enum.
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

// Without a colour the widget keeps the palette it inherits. Child widgets do not fill their
// Window background by themselves, hence the auto-fill for that role; Base and Button are painted
// by the text box and the button themselves.
void setBackground(QWidget* widget, QPalette::ColorRole role, const std::optional<Color>& back)
{
    if (!back)
        return;
    QPalette palette = widget->palette();
    palette.setColor(role, toQColor(*back, "BackColor"));
    widget->setPalette(palette);
    widget->setAutoFillBackground(role == QPalette::Window);
}

QString textOf(const ControlSpec& layout)
{
    return displayText(layout.text ? layout.text : "", charsetOf(layout));
}

} // namespace

Form::Form(const FormSpec& layout, Dispatcher& dispatcher)
    : dispatcher_(dispatcher), name_(layout.name), widget_(std::make_unique<FormWidget>())
{
    installAccessibility();
    widget_->setObjectName(QString::fromUtf8(layout.name));
    widget_->setWindowTitle(QString::fromUtf8(layout.caption));
    // Controls whose spec names no font inherit this one from the window.
    widget_->setFont(defaultFont());
    const QSize client(px(layout.clientWidth), px(layout.clientHeight));
    // The layout places every control to the pixel, so the window keeps its size.
    widget_->setFixedSize(client);
    widget_->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Window, toQColor(layout.backColor, "BackColor"));
    widget_->setPalette(palette);
    const QColor text = widget_->palette().color(QPalette::WindowText);
    foreColor_ = RGB(text.red(), text.green(), text.blue());

    // The pen colour is passed as a callback, so a call made after setForeColor() gets the new
    // colour.
    canvas_ = std::make_unique<Canvas>(widget_.get(), client, toQColor(layout.backColor, "BackColor"), dispatcher_,
        [this] { return toQColor(foreColor_, "ForeColor"); });
    surface_ = canvas_.get();
    widget_->setCanvas(canvas_.get());
    // A close request takes its turn like other events: if a handler is running, the form unloads
    // only after it returns.
    widget_->setOnClose([this] { dispatcher_.raise([this] { Unload(); }); });

    build(layout);
    // Attached last: if build() throws, the destructor does not run, and the dispatcher would be
    // left with a pointer to a dead form.
    dispatcher_.attach(this);
}

Form::~Form()
{
    // The dispatcher calls present() on attached forms, so the form leaves its list before the
    // canvas goes. Members die in reverse order, canvas before window, so the window must drop its
    // canvas pointer too.
    dispatcher_.detach(this);
    widget_->setCanvas(nullptr);
}

void Form::build(const FormSpec& layout)
{
    for (const ControlSpec& c : layout.controls) {
        QWidget* parent = widget_.get();
        // The container is looked up among the controls built so far, so it must come before its
        // contents in the layout; otherwise control() throws.
        if (c.container)
            parent = control(c.container).widget();
        const QString text = textOf(c);
        const std::optional<QFont> font = c.font ? std::optional(toQFont(*c.font)) : std::nullopt;
        const std::string name = c.name;
        // From here to the end of the loop body this local hides Form::control(), so the container
        // lookup has to stay above it.
        std::unique_ptr<Control> control;
        QWidget* w = nullptr;

        switch (c.kind) {
        case ControlKind::Label: {
            auto* label = new QLabel(text, parent);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setWordWrap(true);
            setBackground(label, QPalette::Window, c.backColor);
            w = label;
            control = std::make_unique<Label>(*this, c, w);
            break;
        }
        case ControlKind::TextBox: {
            QLineEdit* edit = c.caption ? new CaptionBoxWidget(parent) : new QLineEdit(parent);
            // Before the text: a text box lays its text out as soon as it
            // gets it, and would otherwise do so in the default font first.
            if (font)
                edit->setFont(*font);
            setBackground(edit, QPalette::Base, c.backColor);
            // A caption box only displays text. Without a focus policy it also stays out of the
            // tab order collected below.
            if (c.caption) {
                edit->setFrame(false);
                edit->setReadOnly(true);
                edit->setFocusPolicy(Qt::NoFocus);
            }
            w = edit;
            auto box = std::make_unique<TextBox>(*this, c, w);
            // The captured pointer remains valid after the move below, which hands over ownership
            // but leaves the TextBox where it is.
            QObject::connect(edit, &QLineEdit::textEdited, edit,
                [b = box.get()](const QString& t) { b->textEdited(t.toStdString()); });
            control = std::move(box);
            break;
        }
        case ControlKind::CommandButton: {
            auto* button = new CommandButtonWidget(text, parent);
            button->setAutoDefault(false);
            setBackground(button, QPalette::Button, c.backColor);
            QObject::connect(button, &QPushButton::clicked, button, [this, name] { raise(Event::Click, name); });
            w = button;
            control = std::make_unique<CommandButton>(*this, c, w);
            break;
        }
        case ControlKind::OptionButton: {
            auto* option = new QRadioButton(text, parent);
            setBackground(option, QPalette::Window, c.backColor);
            QObject::connect(option, &QRadioButton::clicked, option, [this, name] { raise(Event::Click, name); });
            w = option;
            control = std::make_unique<OptionButton>(*this, c, w);
            break;
        }
        case ControlKind::Frame: {
            auto* frame = new QGroupBox(text, parent);
            setBackground(frame, QPalette::Window, c.backColor);
            w = frame;
            control = std::make_unique<Frame>(*this, c, w);
            break;
        }
        case ControlKind::HScrollBar: {
            auto* bar = new ScrollBarWidget(Qt::Horizontal, parent);
            // The range goes first because setValue bounds the value to the range in force. Both
            // precede the connection, so the initial value raises no Change.
            bar->setRange(c.min, c.max);
            bar->setValue(c.value);
            // Scroll bars take the focus so that the keyboard can move them.
            bar->setFocusPolicy(Qt::StrongFocus);
            // Unlike clicked, valueChanged also fires when code sets a different value, so a
            // handler that moves the bar queues a Change event.
            QObject::connect(bar, &QScrollBar::valueChanged, bar, [this, name] { raise(Event::Change, name); });
            w = bar;
            control = std::make_unique<ScrollBar>(*this, c, w);
            break;
        }
        }

        w->setObjectName(QString::fromUtf8(c.name));
        if (c.accessibleName)
            w->setAccessibleName(QString::fromUtf8(c.accessibleName));
        if (font)
            w->setFont(*font);
        w->setGeometry(pixelRect(c.twips));
        // An explicitly hidden child stays hidden when the window is shown; the others appear with
        // it.
        if (!c.visible)
            w->hide();
        // The pointer is taken before the move empties the local. If a name occurs twice, emplace
        // keeps the first control under it.
        byName_.emplace(name, control.get());
        controls_.push_back(std::move(control));
    }

    // Done once all controls exist, as either name may come later in the layout. Qt restacks only
    // widgets with the same parent.
    for (const Stacking& s : layout.stacking)
        control(s.behind).widget()->stackUnder(control(s.front).widget());

    // Tab order: the controls that can take the focus, by rising tab index.
    std::vector<std::pair<int, QWidget*>> order;
    // The loop above adds exactly one control per spec, so index i means the same control in both
    // lists.
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        QWidget* w = controls_[i]->widget();
        if (w->focusPolicy() & Qt::TabFocus)
            order.emplace_back(layout.controls[i].tabIndex, w);
    }
    // Stable, so controls with equal tab indices keep their layout order.
    std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
    // Each call places the second widget right after the first, so the chain is linked from the
    // front: A, B, C gives (A, B), then (B, C).
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1].second, order[i].second);
    for (auto& [index, w] : order)
        tabOrder_.push_back(w);
}

// The kind check is what makes the static_cast valid, since build() pairs each kind with its own
// class. A new kind needs both to agree.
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
    // Load is stored under an empty name, the same key that load() raises it with. Binding an
    // event again replaces its earlier handler.
    const std::string key = event == Event::Load ? std::string() : std::string(control);
    if (event != Event::Load)
        this->control(control); // an unknown name fails here, at binding
    handlers_[{ event, key }] = std::move(handler);
}

// An event without a handler, or on a form that is not loaded, is dropped. The test is made now,
// not when the handler's turn comes: one already queued still runs after Unload(). The dispatcher
// gets a copy, so rebinding does not affect it.
void Form::raise(Event event, const std::string& control)
{
    auto it = handlers_.find({ event, control });
    if (it == handlers_.end() || !loaded_)
        return;
    dispatcher_.raise(it->second);
}

void Form::load()
{
    // Set before raising, as raise() would otherwise drop Load. With no handler running, Load
    // finishes before raise() returns; called from within a handler, it is merely queued and the
    // window is shown first.
    loaded_ = true;
    raise(Event::Load, {});
    if (!loaded_) // Load may unload the form again
        return;
    widget_->show();
    for (QWidget* w : tabOrder_) {
        // isVisibleTo also rules out a control inside a hidden frame, whose own visible property
        // may still be set.
        if (w->isVisibleTo(widget_.get()) && w->isEnabled()) {
            w->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

// Only hides the window: the controls and canvas live until the Form is destroyed, so the handler
// that called this can go on using them. A second call does nothing.
void Form::Unload()
{
    if (!loaded_)
        return;
    loaded_ = false;
    widget_->hide();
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
    // Checked before the assignment, so a rejected value leaves the old colour in force.
    toQColor(color, "ForeColor"); // rejects a value that is no colour
    foreColor_ = color;
}

// The surface is not owned; it must stay alive until it is replaced or the form is no longer used.
void Form::setSurface(Surface* surface) { surface_ = surface ? surface : canvas_.get(); }

// The scale is the canvas's even while another surface is set, so a ScaleMode call sent to that
// surface does not by itself change the result.
double Form::toPixels(float length) const { return length * canvas_->scale(); }

void Form::present() { canvas_->present(); }

QWidget* Form::widget() const { return widget_.get(); }

} // namespace rt
