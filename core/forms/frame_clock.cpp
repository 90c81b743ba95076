#include "core/forms/frame_clock.h"

#include "core/forms/canvas.h"
#include "core/forms/dispatcher.h"
#include "core/forms/form.h"

#include <algorithm>

namespace rt {

namespace {

// While a frame shown is awaited, the window system is looked at this often
// for the news, so that the next frame follows as soon as the display takes it.
constexpr std::chrono::milliseconds awaitPoll { 2 };

} // namespace

FrameClock::FrameClock(Dispatcher& dispatcher) : dispatcher_(dispatcher) { }

void FrameClock::handlerStarted()
{
    const FrameTiming timing = dispatcher_.face().frameTiming();
    interval_ = timing.interval;
    throttled_ = timing.throttled;
    firstShape_ = true;
    nextFrame_ = Clock::now() + interval_;
}

void FrameClock::handlerEnded()
{
    firstShape_ = false;
    presentNow();
}

void FrameClock::beforeShape()
{
    if (!dispatcher_.busy())
        return;
    const Clock::time_point now = Clock::now();
    if (now >= nextFrame_)
        frame(now);
}

void FrameClock::afterShape(bool drew)
{
    if (!dispatcher_.busy() || !firstShape_ || !drew)
        return;
    // The handler's first shape: shown now, and the beat starts from here.
    firstShape_ = false;
    const Clock::time_point now = Clock::now();
    dispatcher_.face().serve();
    present();
    nextFrame_ = now + interval_;
}

void FrameClock::waitUntil(Clock::time_point deadline)
{
    Face& face = dispatcher_.face();
    for (;;) {
        Clock::time_point now = Clock::now();
        if (now >= deadline)
            return;
        if (dispatcher_.busy() && now >= nextFrame_) {
            frame(now);
            continue;
        }
        const bool frameFirst = dispatcher_.busy() && nextFrame_ < deadline;
        const Clock::time_point wake = frameFirst ? nextFrame_ : deadline;
        // A frame may come a little late; the deadline may not.
        const Clock::time_point sleepTo = frameFirst ? wake : wake - SpinStretch;
        if (sleepTo > now)
            face.sleepUntil(sleepTo);
        if (!frameFirst)
            while (Clock::now() < deadline) { }
    }
}

void FrameClock::frame(Clock::time_point now)
{
    Face& face = dispatcher_.face();
    face.serve();
    if (throttled_ && awaitingFrame_ && now - presentedAt_ < LongestAwait) {
        // The display has not shown the last frame yet: look again soon.
        nextFrame_ = now + std::min<std::chrono::nanoseconds>(awaitPoll, interval_);
        return;
    }
    present(true);
    // A fixed beat, not an interval restarted after each present, so that
    // the time a present takes does not slow the rate down; a beat missed
    // altogether (a long stretch of drawing) starts a new one.
    nextFrame_ += interval_;
    if (nextFrame_ <= now)
        nextFrame_ = now + interval_;
}

bool FrameClock::anythingToPresent() const
{
    for (Form* form : dispatcher_.forms())
        if (form->canvas().hasDirty())
            return true;
    return false;
}

bool FrameClock::present(bool force)
{
    if (!anythingToPresent())
        return false;
    const Clock::time_point now = Clock::now();
    if (!force && throttled_ && awaitingFrame_ && now - presentedAt_ < LongestAwait)
        return false;
    for (Form* form : dispatcher_.forms())
        form->canvas().present();
    awaitingFrame_ = throttled_;
    presentedAt_ = now;
    return true;
}

void FrameClock::presentNow() { present(true); }

} // namespace rt
