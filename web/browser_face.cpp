// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser_face.h"

#include "dom.h"
#include "page_layout.h"

#include <emscripten.h>

#include "core/drawing/picture.h"
#include "core/forms/controls.h"
#include "core/forms/form.h"

#include <cmath>
#include <new>
#include <vector>

namespace web {

namespace {

class PageView;

// Refresh periods taken from the page's measure, milliseconds: displays of
// 500 to 10 frames a second; the frame clock's default beyond.
constexpr double MinFrameInterval = 2;
constexpr double MaxFrameInterval = 100;

// The form whose window the page shows: the user's actions go to it; and
// its view.
rt::Form* pageForm = nullptr;
PageView* pageView = nullptr;

// A colour as the canvas's pixel bytes R, G, B, A read as a little-endian word.
constexpr std::uint32_t canvasWord(rt::Color c)
{
    return ((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16) | 0xFF000000u;
}

class PageView : public rt::FormView {
public:
    explicit PageView(rt::Form& form) : form_(form)
    {
        const PageLayout page = pageLayout(form.layout());
        createWindow(page.name, page.caption, page.width, page.height, page.background, page.color,
            page.fontFamilies, page.fontPixels);
        // The window now has its size, and the page its fit: the canvas
        // starts at the ratio the picture is about to be made at.
        const double ratio = devicePixelRatio();
        const rt::PixelRect device = rt::coveringPixels({ 0, 0, page.width, page.height }, ratio);
        sizeCanvas(device.width, device.height, ratio);
        for (const ControlElement& e : page.controls)
            createControl(e);
    }

    ~PageView() override
    {
        if (pageView == this)
            pageView = nullptr;
    }

    // The page's fit or the screen's ratio changed: the picture is resampled
    // to the new ratio, as the desktop does, the canvas takes its size and
    // the whole picture is shown again. Without the memory for the new ratio
    // the picture keeps its own, and the browser scales it.
    void followRatio()
    {
        const double ratio = devicePixelRatio();
        // Before the window is shown the picture is still at the ratio it
        // was made at, which the canvas took.
        if (!picture_ || ratio == picture_->devicePixelRatio())
            return;
        try {
            form_.setDevicePixelRatio(ratio);
        } catch (const std::bad_alloc&) {
        }
        const rt::Image& image = picture_->image();
        sizeCanvas(image.width(), image.height(), picture_->devicePixelRatio());
        present(*picture_, { 0, 0, form_.width(), form_.height() });
    }

    void changed(const rt::Control& control, rt::Property property) override
    {
        const std::string& name = control.name();
        switch (property) {
        case rt::Property::Text:
            if (control.kind() == rt::ControlKind::TextBox)
                setText(name, static_cast<const rt::TextBox&>(control).shownText());
            break;
        case rt::Property::Visible: setVisible(name, control.isVisible()); break;
        case rt::Property::Position: setPosition(name, control.geometry().left, control.geometry().top); break;
        case rt::Property::Value:
            if (control.kind() == rt::ControlKind::OptionButton)
                setChecked(name, static_cast<const rt::OptionButton&>(control).value());
            else if (control.kind() == rt::ControlKind::HScrollBar)
                setScrollValue(name, static_cast<const rt::ScrollBar&>(control).value());
            break;
        }
    }

    void shown(bool shown, const rt::Picture& picture) override
    {
        picture_ = &picture;
        if (shown) {
            // The canvas holds the whole picture before the window first shows,
            // at the ratio of now (it may have changed while Load ran).
            followRatio();
            present(picture, { 0, 0, form_.width(), form_.height() });
        }
        showWindow(shown);
        if (!shown)
            return;
        for (const rt::Control* c : form_.tabOrder()) {
            if (shownOnScreen(*c)) {
                focusControl(c->name());
                break;
            }
        }
    }

    void present(const rt::Picture& picture, const rt::PixelRect& pixels) override
    {
        picture_ = &picture;
        const rt::Image& image = picture.image();
        const rt::PixelRect r = rt::coveringPixels(pixels, picture.devicePixelRatio()).intersected(image.rect());
        if (r.empty())
            return;
        // The canvas takes bytes R, G, B, A: one little-endian word a pixel.
        rgba_.resize(static_cast<std::size_t>(r.width) * r.height);
        std::uint32_t* out = rgba_.data();
        if (image.format() == rt::Image::Format::Indexed8) {
            std::uint32_t table[rt::Image::MaxColours] = {};
            const std::vector<rt::Color>& colours = image.colourTable();
            for (std::size_t i = 0; i < colours.size(); ++i)
                table[i] = canvasWord(colours[i]);
            for (int y = r.top; y <= r.bottom(); ++y) {
                const std::uint8_t* row = image.row(y) + r.left;
                for (int x = 0; x < r.width; ++x)
                    *out++ = table[row[x]];
            }
        } else {
            for (int y = r.top; y <= r.bottom(); ++y) {
                const std::uint32_t* row = image.rgbRow(y) + r.left;
                for (int x = 0; x < r.width; ++x)
                    *out++ = canvasWord(row[x]);
            }
        }
        putPixels(reinterpret_cast<const std::uint8_t*>(rgba_.data()), r.width, r.left, r.top, r.width, r.height);
    }

    // Each part apart: the canvas is handed only the pixels that changed.
    void presentParts(const rt::Picture& picture, const std::vector<rt::PixelRect>& parts) override
    {
        for (const rt::PixelRect& part : parts)
            present(picture, part);
    }

    // The browser paints what the canvas holds at its next frame anyway.
    void invalidate(const rt::Picture& picture, const rt::PixelRect& pixels) override { present(picture, pixels); }

    // Device pixels a window pixel: the screen's ratio times the page's fit.
    double devicePixelRatio() const override
    {
        const double ratio = pictureRatio();
        return ratio > 0 && std::isfinite(ratio) ? ratio : 1;
    }

    // The page's text colour, black, is the pen's too.
    std::uint32_t defaultForeColor() const override { return 0; }

private:
    // Its own Visible, and that of the frame it may lie in.
    bool shownOnScreen(const rt::Control& c) const
    {
        if (!c.isVisible())
            return false;
        const char* container = c.layout().container;
        return !container || shownOnScreen(form_.control(container));
    }

    rt::Form& form_;
    const rt::Picture* picture_ = nullptr; // the one the form last handed over
    std::vector<std::uint32_t> rgba_;
};

// The program runs again after a wait: what the user did meanwhile, which
// the page held, goes to the dispatcher's queue, and reaches the page again
// when its turn comes. A resize or zoom meanwhile is followed now: the page
// could not call in.
void resumed()
{
    if (pageForm)
        for (int n = takeHeldInput(); n > 0; --n)
            pageForm->dispatcher().hold([] { deliverHeldInput(); });
    if (ratioChangeWaits() && pageView)
        pageView->followRatio();
}

} // namespace

std::unique_ptr<rt::FormView> BrowserFace::createView(rt::Form& form)
{
    pageForm = &form;
    auto view = std::make_unique<PageView>(form);
    pageView = view.get();
    return view;
}

// The display's frames, as the page sees them come: the refresh period
// measured from them, and the latest one, on which the frame clock lays
// its frames.
rt::FrameTiming BrowserFace::frameTiming() const
{
    const DisplayFrames frames = displayFrames();
    rt::FrameTiming timing;
    if (frames.interval >= MinFrameInterval && frames.interval <= MaxFrameInterval)
        timing.interval = std::chrono::nanoseconds(std::llround(frames.interval * 1e6));
    if (frames.last > 0 && std::isfinite(frames.last))
        timing.lastFrame = rt::Clock::time_point(std::chrono::nanoseconds(std::llround(frames.last * 1e6)));
    return timing;
}

void BrowserFace::serve()
{
    if (!served_) {
        served_ = true;
        runStarted();
    }
    yieldToBrowser();
    resumed();
}

namespace {

class PageClock : public rt::Clock {
public:
    time_point now() override
    {
        // performance.now, in milliseconds.
        return time_point(std::chrono::nanoseconds(static_cast<std::int64_t>(emscripten_get_now() * 1e6)));
    }
    // Wakes at the display's first frame at or after the deadline: nothing
    // drawn sooner would be seen sooner, and a wake a frame costs less
    // than one at every deadline. It overshoots by up to a refresh; the
    // steady pace's deadlines are counted from its run's start, so the
    // next step's wait is that much shorter.
    void sleepUntil(time_point deadline) override
    {
        if (deadline > now())
            waitUntil(std::chrono::duration<double, std::milli>(deadline.time_since_epoch()).count());
        resumed();
    }
};

} // namespace

rt::Clock& BrowserFace::clock()
{
    static PageClock clock;
    return clock;
}

void BrowserFace::report(const rt::RuntimeError& error)
{
    showMessage("Ondaro", error.operation() + ": " + error.what());
    resumed();
}

void BrowserFace::busyChanged(bool busy)
{
    if (busy)
        served_ = false;
    holdInput(busy);
}

void BrowserFace::allUnloaded() { ended(); }

} // namespace web

// The user's actions, from the page. A handler they start may let the
// browser run before it returns, so the page calls them asynchronously.
extern "C" {

EMSCRIPTEN_KEEPALIVE void ondaro_click(const char* control)
{
    if (web::pageForm)
        web::pageForm->click(control);
}

EMSCRIPTEN_KEEPALIVE void ondaro_change(const char* control, int value)
{
    if (web::pageForm)
        web::pageForm->changeValue(control, value);
}

EMSCRIPTEN_KEEPALIVE void ondaro_edit(const char* control, const char* text)
{
    if (web::pageForm)
        web::pageForm->editText(control, text);
}

// The page's fit or the screen's ratio changed while no handler waits.
EMSCRIPTEN_KEEPALIVE void ondaro_follow_ratio()
{
    if (web::pageView)
        web::pageView->followRatio();
}

EMSCRIPTEN_KEEPALIVE void ondaro_close()
{
    if (web::pageForm)
        web::pageForm->requestClose();
}

} // extern "C"
