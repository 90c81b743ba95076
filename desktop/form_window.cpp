// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/form_window.h"

#include "core/drawing/picture.h"
#include "core/forms/canvas.h"
#include "core/forms/form.h"
#include "desktop/accessibility.h"
#include "desktop/desktop_face.h"
#include "desktop/fonts.h"
#include "desktop/picture_export.h"
#include "desktop/widgets.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <array>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace rt {

namespace {

QColor toQColor(Color c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

QRect toQRect(const PixelRect& r) { return QRect(r.left, r.top, r.width, r.height); }

void setBackground(QWidget* widget, QPalette::ColorRole role, const std::optional<Color>& back)
{
    if (!back)
        return;
    QPalette palette = widget->palette();
    palette.setColor(role, toQColor(*back));
    widget->setPalette(palette);
    widget->setAutoFillBackground(role == QPalette::Window);
}

QString qText(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Rows of the picture copied to the screen at a time.
constexpr int BandRows = 32;

} // namespace

FormWindow::FormWindow(Form& form, DesktopView& view) : form_(form), view_(&view)
{
    // The picture covers the whole client area and only ever changes where it
    // was drawn on, so Qt need neither clear nor repaint the rest.
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool FormWindow::event(QEvent* event)
{
    // Qt's own repaints of the controls (a button pressed, a widget shown)
    // reach the window as a request of its own, which Qt answers with a
    // commit at once. Where presents wait for the compositor's frames they
    // wait too: the window asks for the next frame, and Qt repaints what is
    // due then, with the picture.
    if (event->type() == QEvent::UpdateRequest) {
        auto* view = static_cast<DesktopView*>(form_.view());
        QWindow* handle = windowHandle();
        if (view && handle && handle->isExposed() && view->face().holdsPresentsForFrames()
            && !std::exchange(atFrame_, false)) {
            handle->requestUpdate();
            return true;
        }
    }
    // The window moved to a screen of another device pixel ratio, or the
    // ratio of its screen changed.
    if (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show) {
        if (view_)
            view_->followDevicePixelRatio();
    }
    return QWidget::event(event);
}

void FormWindow::paintEvent(QPaintEvent* event)
{
    // The paint only shows the picture; it never changes it. A picture that
    // has not yet followed a change of device pixel ratio is drawn scaled.
    const Picture& picture = form_.canvas().picture();
    const Image& image = picture.image();
    const double ratio = picture.devicePixelRatio();
    // A 32-bit picture is handed to Qt as it is, wrapped without a copy. An
    // 8-bit one is not, as Qt might convert all of it at each draw: each band
    // is looked up in its colour table into a 32-bit scratch band, and that
    // is drawn. An index past the table shows black, as in Qt's own
    // conversion.
    const bool indexed = image.format() == Image::Format::Indexed8;
    std::array<QRgb, 256> colours;
    QImage wrapped;
    if (image.empty())
        return;
    if (indexed) {
        colours.fill(0xFF000000u);
        const std::vector<Color>& table = image.colourTable();
        std::copy_n(table.begin(), std::min<std::size_t>(table.size(), 256), colours.begin());
        if (band_.width() < image.width())
            band_ = QImage(image.width(), BandRows, QImage::Format_RGB32);
        if (band_.isNull())
            return; // out of memory: nothing to draw with, this time
    } else {
        wrapped = QImage(image.row(0), image.width(), image.height(), static_cast<qsizetype>(image.bytesPerRow()),
            QImage::Format_RGB32);
        if (wrapped.isNull())
            return;
    }
    // The device pixels that cover each dirty rectangle, copied one to one,
    // in bands of a few rows: Qt spreads a taller copy over the threads of
    // its pool, which it starts for it, and that costs more than a whole
    // window's copy on one thread.
    const PixelRect imageRect = image.rect();
    QPainter painter(this);
    for (const QRect& dirty : event->region()) {
        const PixelRect device
            = coveringPixels({ dirty.left(), dirty.top(), dirty.width(), dirty.height() }, ratio).intersected(imageRect);
        if (device.empty())
            continue;
        for (int top = device.top; top <= device.bottom(); top += BandRows) {
            const QRect band(device.left, top, device.width, std::min(BandRows, device.bottom() + 1 - top));
            const QRectF target(QPointF(band.topLeft()) / ratio, QSizeF(band.size()) / ratio);
            if (!indexed) {
                painter.drawImage(target, wrapped, band);
                continue;
            }
            for (int y = 0; y < band.height(); ++y) {
                const std::uint8_t* from = image.row(band.top() + y) + band.left();
                QRgb* to = reinterpret_cast<QRgb*>(band_.scanLine(y));
                for (int x = 0; x < band.width(); ++x)
                    to[x] = colours[from[x]];
            }
            painter.drawImage(target, band_, QRect(QPoint(), band.size()));
        }
    }
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    // The form hides the window itself when it unloads, possibly later, after
    // a running handler; either way the close request is not Qt's to carry out.
    event->ignore();
    form_.requestClose();
}

DesktopView::DesktopView(DesktopFace& face, Form& form)
    : face_(face), form_(form), window_(std::make_unique<FormWindow>(form, *this))
{
    installAccessibility();
    const FormLayout& layout = form.layout();
    window_->setObjectName(QString::fromUtf8(layout.name));
    window_->setWindowTitle(QString::fromUtf8(layout.caption));
    window_->setFont(defaultFont());
    // The layout places every control to the pixel, so the window keeps its size.
    window_->setFixedSize(form.width(), form.height());
    window_->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    QPalette palette = window_->palette();
    palette.setColor(QPalette::Window, toQColor(layout.backColor));
    window_->setPalette(palette);
    build();
    if (layout.narration) {
        narratePicture(*this, *layout.narration);
        offerPictureKeeping(*this);
    }
}

DesktopView::~DesktopView() { window_->view_ = nullptr; }

std::uint32_t DesktopView::defaultForeColor() const
{
    const QColor text = window_->palette().color(QPalette::WindowText);
    return RGB(text.red(), text.green(), text.blue());
}

void DesktopView::build()
{
    for (const auto& owned : form_.controls()) {
        const Control& c = *owned;
        const ControlLayout& entry = c.layout();
        QWidget* parent = window_.get();
        if (entry.container)
            parent = widgets_.at(&form_.control(entry.container));
        const QString caption = qText(c.caption());
        // A control that sets no font has the default one, as on the window,
        // not the font of the frame it stands in.
        const std::optional<QFont> font = entry.font ? std::optional(toQFont(*entry.font))
            : entry.container                        ? std::optional(defaultFont())
                                                     : std::nullopt;
        const std::string name = c.name();
        QWidget* w = nullptr;

        switch (c.kind()) {
        case ControlKind::Label: {
            auto* label = new QLabel(caption, parent);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setWordWrap(true);
            setBackground(label, QPalette::Window, entry.backColor);
            w = label;
            break;
        }
        case ControlKind::TextBox: {
            QLineEdit* edit = entry.caption ? new CaptionBoxWidget(parent) : new QLineEdit(parent);
            // Before the text: a text box lays its text out as soon as it
            // gets it, and would otherwise do so in the default font first.
            if (font)
                edit->setFont(*font);
            setBackground(edit, QPalette::Base, entry.backColor);
            if (entry.caption) {
                edit->setFrame(false);
                edit->setReadOnly(true);
                edit->setFocusPolicy(Qt::NoFocus);
            }
            if (const auto* box = dynamic_cast<const TextBox*>(&c))
                edit->setText(qText(box->shownText()));
            QObject::connect(edit, &QLineEdit::textEdited, edit,
                [this, name](const QString& t) { form_.editText(name, t.toStdString()); });
            w = edit;
            break;
        }
        case ControlKind::CommandButton: {
            auto* button = new CommandButtonWidget(caption, parent);
            button->setAutoDefault(false);
            setBackground(button, QPalette::Button, entry.backColor);
            QObject::connect(button, &QPushButton::clicked, button, [this, name] { form_.click(name); });
            w = button;
            break;
        }
        case ControlKind::OptionButton: {
            auto* option = new QRadioButton(caption, parent);
            setBackground(option, QPalette::Window, entry.backColor);
            QObject::connect(option, &QRadioButton::clicked, option, [this, name] { form_.click(name); });
            w = option;
            break;
        }
        case ControlKind::Frame: {
            auto* frame = new QGroupBox(caption, parent);
            setBackground(frame, QPalette::Window, entry.backColor);
            w = frame;
            break;
        }
        case ControlKind::HScrollBar: {
            auto* bar = new ScrollBarWidget(Qt::Horizontal, parent);
            if (const auto* model = dynamic_cast<const ScrollBar*>(&c)) {
                bar->setRange(model->minimum(), model->maximum());
                bar->setValue(model->value());
            }
            // Scroll bars take the focus so that the keyboard can move them.
            bar->setFocusPolicy(Qt::StrongFocus);
            QObject::connect(
                bar, &QScrollBar::valueChanged, bar, [this, name](int value) { form_.changeValue(name, value); });
            w = bar;
            break;
        }
        }

        w->setObjectName(QString::fromUtf8(entry.name));
        if (entry.accessibleName)
            w->setAccessibleName(QString::fromUtf8(entry.accessibleName));
        if (font)
            w->setFont(*font);
        w->setGeometry(toQRect(c.geometry()));
        if (!c.isVisible())
            w->hide();
        widgets_.emplace(&c, w);
    }

    for (const Stacking& s : form_.layout().stacking)
        widgets_.at(&form_.control(s.behind))->stackUnder(widgets_.at(&form_.control(s.front)));

    for (const Control* c : form_.tabOrder())
        tabOrder_.push_back(widgets_.at(c));
    for (std::size_t i = 1; i < tabOrder_.size(); ++i)
        QWidget::setTabOrder(tabOrder_[i - 1], tabOrder_[i]);
}

QWidget* DesktopView::widget(const Control& control) const { return widgets_.at(&control); }

void DesktopView::changed(const Control& control, Property property)
{
    // Where presents wait for the compositor's frames, so does a change of
    // a control: applied now, it would have Qt commit it on its own, while
    // the compositor has yet to show the frame before.
    QWindow* handle = window_->windowHandle();
    if (face_.holdsPresentsForFrames() && handle && window_->isVisible()) {
        heldChanges_.emplace_back(&control, property);
        handle->requestUpdate();
        return;
    }
    apply(control, property);
}

void DesktopView::apply(const Control& control, Property property)
{
    QWidget* w = widget(control);
    switch (property) {
    case Property::Text:
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            if (const auto* box = dynamic_cast<const TextBox*>(&control))
                edit->setText(qText(box->shownText()));
        break;
    case Property::Visible: w->setVisible(control.isVisible()); break;
    case Property::Position: w->move(control.geometry().left, control.geometry().top); break;
    case Property::Value:
        if (const auto* option = dynamic_cast<const OptionButton*>(&control)) {
            auto* button = qobject_cast<QRadioButton*>(w);
            if (!button)
                break;
            if (option->value()) {
                button->setChecked(true);
            } else {
                // An exclusive button cannot be cleared by itself.
                button->setAutoExclusive(false);
                button->setChecked(false);
                button->setAutoExclusive(true);
            }
        } else if (const auto* model = dynamic_cast<const ScrollBar*>(&control)) {
            // The model has the value already and raises Change itself.
            const QSignalBlocker quiet(w);
            if (auto* bar = qobject_cast<QScrollBar*>(w))
                bar->setValue(model->value());
        }
        break;
    }
}

void DesktopView::shown(bool shown)
{
    if (!shown) {
        window_->hide();
        return;
    }
    window_->show();
    if (QWindow* handle = window_->windowHandle())
        handle->installEventFilter(this);
    followDevicePixelRatio();
    for (QWidget* w : tabOrder_) {
        if (w->isVisibleTo(window_.get()) && w->isEnabled()) {
            w->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

void DesktopView::followDevicePixelRatio()
{
    const double ratio = window_->devicePixelRatioF();
    if (ratio == form_.canvas().picture().devicePixelRatio())
        return;
    try {
        form_.canvas().setDevicePixelRatio(ratio);
    } catch (const std::bad_alloc&) {
        // No memory for the picture at the new ratio: it stays at its own,
        // which the paint scales to the window.
    }
    window_->update();
}

void DesktopView::present(const PixelRect& pixels, bool atOnce)
{
    if (!window_->isVisible() || pixels.empty())
        return;
    QWindow* handle = window_->windowHandle();
    if (!face_.holdsPresentsForFrames() || !handle || atOnce) {
        showHeld(pixels);
        return;
    }
    // Held until Qt says the compositor has shown the frame before: it
    // delivers the update request on the compositor's frame callback, and
    // asks for the next callback with the commit the request is answered by.
    held_ = held_.united(pixels);
    handle->requestUpdate();
}

bool DesktopView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::UpdateRequest) {
        if (!held_.empty() || !heldChanges_.empty()) {
            showHeld({});
            return true;
        }
        window_->frameCame();
    }
    // Shown again (as Qt does when a frame callback comes late): what the
    // compositor asks for goes out at once.
    if (event->type() == QEvent::Expose)
        window_->frameCame();
    return QObject::eventFilter(watched, event);
}

void DesktopView::showHeld(const PixelRect& pixels)
{
    QRegion region(toQRect(std::exchange(held_, {}).united(pixels)));
    // Where a widget was and where it is now, as the window shows it.
    const auto place = [this](QWidget* w) { return QRect(w->mapTo(window_.get(), QPoint(0, 0)), w->size()); };
    for (const auto& [control, property] : std::exchange(heldChanges_, {})) {
        QWidget* w = widget(*control);
        region += place(w);
        apply(*control, property);
        region += place(w);
    }
    if (region.isEmpty())
        return;
    // A repaint reaches the window as Qt's own request, which goes out now.
    window_->frameCame();
    window_->repaint(region);
}

void DesktopView::invalidate(const PixelRect& pixels)
{
    if (!pixels.empty())
        window_->update(toQRect(pixels));
}

double DesktopView::devicePixelRatio() const { return window_->devicePixelRatioF(); }

DesktopView& desktopViewOf(const Form& form)
{
    auto* view = dynamic_cast<DesktopView*>(form.view());
    if (!view)
        throw std::logic_error("the form " + form.name() + " is not shown on the desktop");
    return *view;
}

FormWindow* windowOf(const Form& form) { return desktopViewOf(form).window(); }

QWidget* widgetOf(const Control& control)
{
    auto* view = dynamic_cast<DesktopView*>(control.host().view());
    if (!view)
        throw std::logic_error("the control " + control.name() + " is not shown on the desktop");
    return view->widget(control);
}

} // namespace rt
