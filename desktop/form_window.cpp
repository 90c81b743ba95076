// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/form_window.h"

#include "core/drawing/picture.h"
#include "core/forms/form.h"
#include "desktop/accessibility.h"
#include "desktop/desktop_face.h"
#include "desktop/fonts.h"
#include "desktop/picture_export.h"
#include "desktop/widgets.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPointer>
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
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/mman.h>

namespace rt {

namespace {

QColor toQColor(Color c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

// The font a control's text is shown in: its own, or the default one.
const FontChoice& fontOf(const Control& control)
{
    return control.layout().font ? *control.layout().font : defaultFontChoice;
}

PixelRect toPixelRect(const QRect& r) { return { r.left(), r.top(), r.width(), r.height() }; }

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

// How far in from its edge a line edit starts its text, in pixels (Qt's
// own margin, which its sizes do not scale).
constexpr int LineEditTextInset = 2;

// A frame taken that the compositor has not answered within this long,
// while the window is still shown, is one that never went out: Qt skipped
// its commit (a paint with nothing to paint, a buffer the compositor still
// held), so no frame callback is coming, and the update request asked for
// may be one Qt already had pending, which nothing now delivers (Qt drops
// the delivery of a pending request when a callback comes after it took
// the window for hidden). A callback that is merely late makes Qt take the
// window for hidden within 100 to 200 ms, and shown again when it comes.
// The window then takes the next frame anyway, handler or not.
constexpr std::chrono::milliseconds UnansweredFrame { 300 };

// The smallest the window may be made, a part of its own size: its texts
// are then a few pixels high, still there to be made larger again.
constexpr int SmallestPart = 4;

// While a picture is made at a new ratio, a failed allocation throws
// std::bad_alloc, whatever the program does elsewhere when memory runs out:
// that picture is one the window can do without.
class AllocationMayFail {
public:
    AllocationMayFail() : previous_(std::set_new_handler(nullptr)) { }
    ~AllocationMayFail() { std::set_new_handler(previous_); }
    AllocationMayFail(const AllocationMayFail&) = delete;
    AllocationMayFail& operator=(const AllocationMayFail&) = delete;

private:
    std::new_handler previous_;
};

// What a window's buffer of B bytes needs left over to be taken safely:
// room for B more (Qt's painting of a window that large makes images of its
// own) and for the threads and memory Qt and the picture take meanwhile. A
// size just within what the buffer itself needs ended the program in a
// thread Qt could not start.
constexpr double BufferCopies = 2;
constexpr double BufferHeadroom = 256.0 * 1024 * 1024;

// Whether Qt can make the window's buffer at `device` pixels (4 bytes each,
// on X11 and Wayland alike) in the address space left. There the buffer is
// memory shared with the display server, which Qt must map: when it cannot,
// the window would stay unpainted and the program ends, so a size that does
// not fit is never taken. Other platforms (offscreen) paint into an image
// of their own, which merely stays empty when it cannot be had.
bool bufferFits(const QSize& device)
{
    static const bool shared = QGuiApplication::platformName() == QLatin1String("xcb")
        || QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (!shared)
        return true;
    const double bytes = BufferCopies * 4.0 * device.width() * device.height() + BufferHeadroom;
    if (!(bytes < static_cast<double>(PTRDIFF_MAX)))
        return false;
    const auto length = static_cast<std::size_t>(bytes);
    void* probe = mmap(nullptr, length, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (probe == MAP_FAILED)
        return false;
    munmap(probe, length);
    return true;
}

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
    // While a handler runs, keys wait in the dispatcher's queue with the rest
    // of the input: taken here as the window's own, a key is matched to no
    // shortcut now, but when it reaches the window again.
    if (event->type() == QEvent::ShortcutOverride && form_.dispatcher().holdsInput()) {
        event->accept();
        return true;
    }
    // Qt's own repaints of the controls (a button pressed, a widget shown)
    // reach the window as a request of its own, which Qt answers with a
    // commit at once. Where the display holds frames and cannot take one
    // now, they wait: the window asks to be told of the next frame, and the
    // view hands the request back then (its event filter). A present of the
    // view goes out as it comes: the frame clock has decided.
    if (event->type() == QEvent::UpdateRequest && view_ && view_->face().holdsPresentsForFrames()
        && !view_->presenting_) {
        QWindow* handle = windowHandle();
        if (handle && handle->isExposed()) {
            if (!view_->frameOpen()) {
                repaintWaits_ = true;
                handle->requestUpdate();
                return true;
            }
            repaintWaits_ = false;
            view_->frameTaken();
        }
    }
    // The window moved to a screen of another device pixel ratio, or the
    // ratio of its screen changed.
    if (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show) {
        if (view_)
            view_->fitToWindow();
    }
    return QWidget::event(event);
}

void FormWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A size whose buffer would not fit in memory (a window made huge from
    // outside, or full screen on a huge screen) goes back to the last size
    // that did, before Qt makes the buffer at the next paint. A smaller
    // buffer than the one Qt holds always fits.
    const auto area = [this](const QSize& size) {
        const QSizeF device = QSizeF(size) * devicePixelRatioF();
        return device.width() * device.height();
    };
    if (fitted_.isValid() && area(event->size()) > area(fitted_)
        && !bufferFits((QSizeF(event->size()) * devicePixelRatioF()).toSize())) {
        resize(fitted_);
        return;
    }
    fitted_ = event->size();
    if (view_)
        view_->fitToWindow();
}

void FormWindow::keyPressEvent(QKeyEvent* event)
{
    // The controls leave the keys they do not use to the window.
    if (event->key() == Qt::Key_F11 && event->modifiers() == Qt::NoModifier) {
        if (!event->isAutoRepeat())
            setWindowState(windowState() ^ Qt::WindowFullScreen);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FormWindow::paintEvent(QPaintEvent* event)
{
    // The paint shows the picture the view was handed; it never changes it.
    // A picture that has not yet followed a change of device pixel ratio, or
    // that memory kept from it, is drawn scaled. Before the window is shown,
    // and once its view is going, there is none: only the background.
    const Picture* handed = view_ ? view_->picture() : nullptr;
    if (!handed) {
        QPainter(this).fillRect(event->rect(), palette().color(QPalette::Window));
        return;
    }
    const Picture& picture = *handed;
    const Image& image = picture.image();
    const WindowFit fit = view_->fit();
    const double screen = devicePixelRatioF();
    // The picture's pixels a device pixel of the window (1 once it follows
    // the fit), and where its corner lies, on a whole device pixel.
    const double scale = picture.devicePixelRatio() / fit.ratio;
    const QPoint corner(static_cast<int>(std::lround(fit.left * screen)), static_cast<int>(std::lround(fit.top * screen)));
    QPainter painter(this);
    // The space the picture leaves is the window's background: the pixels
    // it does not cover whole.
    const QPointF far = (QPointF(corner) + QPointF(image.width(), image.height()) / scale) / screen;
    const QPoint near(static_cast<int>(std::ceil(corner.x() / screen)), static_cast<int>(std::ceil(corner.y() / screen)));
    const QRegion spare = event->region()
        - QRect(near, QPoint(static_cast<int>(std::floor(far.x())) - 1, static_cast<int>(std::floor(far.y())) - 1));
    for (const QRect& r : spare)
        painter.fillRect(r, palette().color(QPalette::Window));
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
    for (const QRect& dirty : event->region()) {
        PixelRect device = coveringPixels({ dirty.left(), dirty.top(), dirty.width(), dirty.height() }, screen);
        device.left -= corner.x();
        device.top -= corner.y();
        device = coveringPixels(device, scale).intersected(imageRect);
        if (device.empty())
            continue;
        for (int top = device.top; top <= device.bottom(); top += BandRows) {
            const QRect band(device.left, top, device.width, std::min(BandRows, device.bottom() + 1 - top));
            const QRectF target((QPointF(band.topLeft()) / scale + corner) / screen, QSizeF(band.size()) / scale / screen);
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
    face_.viewMade(*this);
    unanswered_.setSingleShot(true);
    unanswered_.setInterval(UnansweredFrame);
    QObject::connect(&unanswered_, &QTimer::timeout, this, [this] {
        const QWindow* handle = window_->windowHandle();
        if (!frameOpen_ && window_->isVisible() && handle && handle->isExposed())
            frameCame();
    });
    installAccessibility();
    const FormLayout& layout = form.layout();
    window_->setObjectName(QString::fromUtf8(layout.name));
    window_->setWindowTitle(QString::fromUtf8(layout.caption));
    window_->setFont(defaultFont());
    // The layout places every control to the pixel: at any other size of the
    // window all of it is scaled by one factor (fitToWindow).
    window_->resize(form.width(), form.height());
    window_->setMinimumSize((form.width() + SmallestPart - 1) / SmallestPart, (form.height() + SmallestPart - 1) / SmallestPart);
    QPalette palette = window_->palette();
    palette.setColor(QPalette::Window, toQColor(layout.backColor));
    window_->setPalette(palette);
    build();
    if (layout.narration) {
        narratePicture(*this, *layout.narration);
        offerPictureKeeping(*this);
    }
}

DesktopView::~DesktopView()
{
    face_.viewGone(*this);
    window_->view_ = nullptr;
}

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
        w->setGeometry(placeOf(c));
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

// Applied at once: during a handler the form hands the change over with
// the present that follows, and Qt's repaint of the widget goes out with
// the picture's.
void DesktopView::changed(const Control& control, Property property)
{
    QWidget* w = widget(control);
    switch (property) {
    case Property::Text:
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            if (const auto* box = dynamic_cast<const TextBox*>(&control))
                edit->setText(qText(box->shownText()));
        break;
    case Property::Visible: w->setVisible(control.isVisible()); break;
    case Property::Position: w->setGeometry(placeOf(control)); break;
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

void DesktopView::shown(bool shown, const Picture& picture)
{
    picture_ = &picture;
    if (!shown) {
        window_->hide();
        return;
    }
    window_->show();
    // Input reaches the window, but a text typed through an input method
    // goes to the control with the focus.
    if (QWindow* handle = window_->windowHandle())
        handle->installEventFilter(this);
    for (const auto& [control, w] : widgets_)
        w->installEventFilter(this);
    fitToWindow();
    for (QWidget* w : tabOrder_) {
        if (w->isVisibleTo(window_.get()) && w->isEnabled()) {
            w->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

WindowFit DesktopView::currentFit() const
{
    return fitWindow(form_.width(), form_.height(), window_->width(), window_->height(), window_->devicePixelRatioF());
}

void DesktopView::fitToWindow()
{
    const WindowFit fit = currentFit();
    if (fit.factor != fit_.factor || fit.left != fit_.left || fit.top != fit_.top) {
        fit_ = fit;
        scaleControls();
        window_->update();
    }
    fit_ = fit;
    followRatio();
}

void DesktopView::followRatio()
{
    // Before the window is shown the picture is still at the ratio the view
    // gave it when it was made.
    if (!picture_ || fit_.ratio == picture_->devicePixelRatio())
        return;
    try {
        const AllocationMayFail mayFail;
        form_.setDevicePixelRatio(fit_.ratio);
    } catch (const std::bad_alloc&) {
        // No memory for the picture at the new ratio: it stays at the ratio
        // it has, which the paint scales to the window.
    }
    window_->update();
}

QRect DesktopView::windowRect(const PixelRect& pixels) const
{
    if (pixels.empty())
        return {};
    const auto from = [this](int x, double offset) { return static_cast<int>(std::floor(offset + x * fit_.factor)); };
    const auto to = [this](int x, double offset) { return static_cast<int>(std::ceil(offset + x * fit_.factor)); };
    const int left = from(pixels.left, fit_.left), top = from(pixels.top, fit_.top);
    return QRect(left, top, to(pixels.left + pixels.width, fit_.left) - left, to(pixels.top + pixels.height, fit_.top) - top);
}

QRect DesktopView::placeOf(const PixelRect& pixels) const
{
    // Each edge where the fit puts it, to the nearest pixel, so that
    // controls that meet in the layout still meet.
    const auto at = [this](int x, double offset) { return static_cast<int>(std::lround(offset + x * fit_.factor)); };
    const int left = at(pixels.left, fit_.left), top = at(pixels.top, fit_.top);
    return QRect(left, top, at(pixels.left + pixels.width, fit_.left) - left, at(pixels.top + pixels.height, fit_.top) - top);
}

QRect DesktopView::placeOf(const Control& control) const
{
    // A control inside another is placed within it, scaled alone.
    if (control.layout().container) {
        WindowFit inside = fit_;
        inside.left = inside.top = 0;
        const PixelRect& r = control.geometry();
        const auto at = [&](int x) { return static_cast<int>(std::lround(x * inside.factor)); };
        return QRect(at(r.left), at(r.top), at(r.left + r.width) - at(r.left), at(r.top + r.height) - at(r.top));
    }
    return placeOf(control.geometry());
}

void DesktopView::place(QWidget* widget, const QRect& pixels)
{
    const QRect inside = pixels & QRect(0, 0, form_.width(), form_.height());
    placed_[widget] = inside;
    widget->setGeometry(placeOf(toPixelRect(inside)));
}

void DesktopView::scaleControls()
{
    const double factor = fit_.factor;
    // The fonts the widgets were built with, to go back to at factor 1.
    if (!fontsKept_) {
        for (const auto& [control, w] : widgets_)
            if (w->testAttribute(Qt::WA_SetFont))
                builtFonts_.emplace(w, w->font());
        fontsKept_ = true;
    }
    window_->setFont(toQFont(defaultFontChoice, factor, *window_));
    for (const auto& [control, w] : widgets_) {
        const auto built = builtFonts_.find(w);
        if (factor == 1)
            w->setFont(built != builtFonts_.end() ? built->second : QFont()); // a font of its own, or the window's
        else
            w->setFont(toQFont(fontOf(*control), factor, *w, shownText(w)));
        const QRect box = placeOf(*control);
        // A line edit starts its text a few pixels in, the same few at any
        // size: a caption's text starts where the factor puts it, whichever
        // way its box was rounded, or up to a pixel right of it, never left:
        // the captions that meet in the layout (the vector's and its phi)
        // do so at the edge of a letter.
        if (auto* caption = dynamic_cast<CaptionBoxWidget*>(w)) {
            const double origin = control->layout().container ? 0 : fit_.left;
            const double text = origin + (control->geometry().left + LineEditTextInset) * factor;
            caption->setTextMargins(static_cast<int>(std::ceil(text - box.left() - LineEditTextInset - 1e-9)), 0, 0, 0);
        }
        w->setGeometry(box);
    }
    for (const auto& [w, pixels] : placed_)
        w->setGeometry(placeOf(toPixelRect(pixels)));
}

void DesktopView::present(const Picture& picture, const PixelRect& pixels)
{
    picture_ = &picture;
    if (!window_->isVisible() || pixels.empty())
        return;
    // The repaint paints whatever else Qt has due as well (the controls
    // changed with this frame), and commits it all at once.
    presenting_ = true;
    window_->repaint(windowRect(pixels));
    presenting_ = false;
    window_->repaintWaits_ = false;
    if (face_.holdsPresentsForFrames())
        frameTaken();
}

bool DesktopView::frameOpen() const
{
    if (!window_->isVisible())
        return true;
    const QWindow* handle = window_->windowHandle();
    if (!handle || !handle->isExposed())
        return false;
    return frameOpen_;
}

void DesktopView::frameTaken()
{
    // Qt delivers the update request asked for here once the compositor has
    // shown the commit (its frame callback), or at once if nothing was
    // committed after all.
    frameOpen_ = false;
    unanswered_.start();
    if (QWindow* handle = window_->windowHandle())
        handle->requestUpdate();
}

namespace {

// The events by which the user steers: while a handler runs they wait.
bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::ContextMenu:
        return true;
    default:
        // Touch and tablet events that no control takes come back from Qt
        // as mouse events, which wait.
        return false;
    }
}

// A copy of a user's event to deliver later. A pointer event's copy would
// share its point with the pointing device, which Qt moves with each new
// event: it is made afresh, at delivery, from what the event said.
std::function<std::unique_ptr<QEvent>()> laterCopyOf(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        const auto& e = static_cast<const QMouseEvent&>(event);
        return [type = e.type(), at = e.position(), scene = e.scenePosition(), global = e.globalPosition(),
                   button = e.button(), buttons = e.buttons(), modifiers = e.modifiers(), device = e.pointingDevice(),
                   time = e.timestamp()] {
            auto copy = std::make_unique<QMouseEvent>(type, at, scene, global, button, buttons, modifiers, device);
            copy->setTimestamp(time);
            return copy;
        };
    }
    case QEvent::Wheel: {
        const auto& e = static_cast<const QWheelEvent&>(event);
        return [at = e.position(), global = e.globalPosition(), pixels = e.pixelDelta(), angle = e.angleDelta(),
                   buttons = e.buttons(), modifiers = e.modifiers(), phase = e.phase(), inverted = e.inverted(),
                   device = e.pointingDevice(), time = e.timestamp()] {
            auto copy = std::make_unique<QWheelEvent>(at, global, pixels, angle, buttons, modifiers, phase, inverted,
                Qt::MouseEventNotSynthesized, device);
            copy->setTimestamp(time);
            return copy;
        };
    }
    case QEvent::Enter: {
        const auto& e = static_cast<const QEnterEvent&>(event);
        return [at = e.position(), scene = e.scenePosition(), global = e.globalPosition(), device = e.pointingDevice()] {
            return std::make_unique<QEnterEvent>(at, scene, global, device);
        };
    }
    default: {
        std::shared_ptr<const QEvent> copy(event.clone());
        return [copy] { return std::unique_ptr<QEvent>(copy->clone()); };
    }
    }
}

} // namespace

bool DesktopView::holdInput(QObject* watched, QEvent* event)
{
    if (!isUserInput(event->type()) || !form_.dispatcher().holdsInput())
        return false;
    if (watched != window_->windowHandle() && event->type() != QEvent::InputMethod)
        return false;
    // A copy waits in the dispatcher's queue and then reaches the window as
    // the event itself would have: the window hands it to the control under
    // the pointer or with the focus at that time, as if it came then. No
    // control reacts meanwhile, not even by looking pressed.
    //
    // A double click comes as its second press and then the double click.
    // Held, the press alone stands for both: a window handed a press it
    // cannot mark as a double click's would hand the control both, two
    // presses, where the controls here take a double click for a press.
    if (event->type() == QEvent::MouseButtonDblClick)
        return true;
    form_.dispatcher().hold([to = QPointer<QObject>(watched), copy = laterCopyOf(*event)] {
        if (to) {
            const std::unique_ptr<QEvent> later = copy();
            QCoreApplication::sendEvent(to, later.get());
        }
    });
    return true;
}

bool DesktopView::eventFilter(QObject* watched, QEvent* event)
{
    if (holdInput(watched, event))
        return true;
    if (!face_.holdsPresentsForFrames() || watched != window_->windowHandle())
        return QObject::eventFilter(watched, event);
    // The compositor has shown the last commit: the window can take a
    // frame. The window's own answer to the request would repaint all of it.
    if (event->type() == QEvent::UpdateRequest) {
        frameCame();
        return true;
    }
    // Shown again, as Qt does when a frame callback comes more than 100 ms
    // late, it can take a frame too. Qt answers the exposure by painting
    // what it has due, a repaint of its own that waited among it, and
    // committing; with nothing due, it commits again the buffer it
    // committed last, which it skips while the compositor still holds that
    // buffer: only a new paint brings the next frame callback, and the
    // update requests with it. Hidden, the window takes no frame.
    if (event->type() == QEvent::Expose) {
        const QWindow* handle = window_->windowHandle();
        if (handle && handle->isExposed()) {
            // A repaint that waited is not painted here: before Qt has
            // handled the exposure, the window would discard it. Qt's
            // handling paints and commits it, a frame taken.
            if (std::exchange(window_->repaintWaits_, false))
                frameTaken();
            else
                frameCame();
        } else {
            frameOpen_ = false;
        }
    }
    return QObject::eventFilter(watched, event);
}

void DesktopView::frameCame()
{
    frameOpen_ = true;
    unanswered_.stop();
    // A repaint of Qt's own that waited for the frame goes out now, of what
    // it has due.
    if (std::exchange(window_->repaintWaits_, false)) {
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(window_.get(), &request);
    }
}

void DesktopView::invalidate(const Picture& picture, const PixelRect& pixels)
{
    picture_ = &picture;
    if (!pixels.empty())
        window_->update(windowRect(pixels));
}

double DesktopView::devicePixelRatio() const { return currentFit().ratio; }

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
