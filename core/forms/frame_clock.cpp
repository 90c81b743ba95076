// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/forms/frame_clock.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace rt {

namespace {

// Where the display holds frames, the clock asks this often whether it can
// take one, and serves the window system as often, so that the frame it
// takes follows the one shown within a millisecond.
constexpr std::chrono::milliseconds throttledBeat { 1 };

} // namespace

FrameClock::FrameClock(Face& face, Show show) : face_(face), show_(std::move(show)) { }

Clock& FrameClock::faceClock() { return face_.clock(); }

void FrameClock::handlerStarted()
{
    inHandler_ = true;
    takeTiming();
    firstShape_ = true;
    lastRead_ = faceClock().now();
    nextFrame_ = nextBeat(lastRead_);
    stride_ = 1;
    unread_ = 0;
}

void FrameClock::handlerEnded()
{
    firstShape_ = false;
    show(atTheEnd());
    inHandler_ = false;
}

void FrameClock::beforeReport() { show(atTheEnd()); }

void FrameClock::controlChanged()
{
    if (!inHandler_)
        show(Showing::WhenPainted);
}

void FrameClock::beforeShape()
{
    if (!inHandler_ || --unread_ > 0)
        return;
    const time_point now = faceClock().now();
    // Quick shapes: the next read comes twice as many shapes later; slow
    // ones: half as many, and after a long one, at the next shape.
    const auto since = now - lastRead_;
    const int shapes = std::max(1, stride_);
    if (since < ReadEvery)
        stride_ = std::min(2 * stride_, MostShapesUnread);
    else
        stride_ = since < 20 * ReadEvery ? std::max(1, stride_ / 2) : 1;
    lastRead_ = now;
    if (now >= nextFrame_ + lead_)
        frame(now);
    // Close to the next frame the clock is read at every shape, so that a
    // frame still comes at the first shape after its time, wherever that
    // falls in what the handler draws: no more shapes go unread than half
    // of those that fit before the frame at the pace of the last ones.
    unread_ = stride_;
    const auto perShape = since / shapes;
    if (perShape.count() > 0)
        unread_ = static_cast<int>(std::clamp<std::int64_t>((nextFrame_ + lead_ - now) / perShape / 2, 1, stride_));
}

void FrameClock::afterShape(bool drew)
{
    if (!drew)
        return;
    // Outside a handler the window system is free to paint it.
    if (!inHandler_) {
        show(Showing::WhenPainted);
        return;
    }
    if (!firstShape_)
        return;
    // The handler's first shape: shown now, and the beat starts from here.
    firstShape_ = false;
    const time_point now = faceClock().now();
    show(Showing::Now);
    face_.serve();
    nextFrame_ = nextBeat(now);
}

FrameClock::time_point FrameClock::now()
{
    const time_point now = faceClock().now();
    if (inHandler_ && now >= nextFrame_ + lead_)
        frame(now);
    return now;
}

void FrameClock::sleepUntil(time_point deadline)
{
    Clock& clock = faceClock();
    for (;;) {
        const time_point now = clock.now();
        if (now >= deadline)
            return;
        if (inHandler_ && now >= nextFrame_) {
            frame(now);
            continue;
        }
        const bool frameFirst = inHandler_ && nextFrame_ < deadline;
        const time_point wake = frameFirst ? nextFrame_ : deadline;
        // A frame may come a little late; the deadline may not.
        const time_point sleepTo = frameFirst ? wake : wake - SpinStretch;
        if (sleepTo > now)
            clock.sleepUntil(sleepTo);
        if (!frameFirst)
            while (clock.now() < deadline) { }
    }
}

std::chrono::nanoseconds FrameClock::beat() const
{
    return throttled_ ? std::min<std::chrono::nanoseconds>(throttledBeat, interval_) : interval_;
}

void FrameClock::takeTiming()
{
    const FrameTiming timing = face_.frameTiming();
    interval_ = timing.interval;
    throttled_ = timing.throttled;
    displayFrame_ = timing.lastFrame;
    lead_ = displayFrame_ ? interval_ / 4 : std::chrono::nanoseconds::zero();
}

FrameClock::time_point FrameClock::nextBeat(time_point now) const
{
    if (!displayFrame_ || interval_ <= std::chrono::nanoseconds::zero())
        return now + beat();
    // The display's frames come at its latest one and whole refreshes
    // after: the next one whose frame may still be taken.
    const std::chrono::nanoseconds lead = lead_;
    const auto since = now + lead - *displayFrame_;
    auto refreshes = since / interval_;
    if (since < std::chrono::nanoseconds::zero() && since % interval_ != std::chrono::nanoseconds::zero())
        --refreshes;
    return *displayFrame_ + (refreshes + 1) * interval_ - lead;
}

void FrameClock::frame(time_point now)
{
    if (frameCanBeTaken())
        show(Showing::Now);
    face_.serve();
    // Where the display's frames are seen, the next is taken from the
    // latest one, which serving may have brought.
    if (displayFrame_) {
        takeTiming();
        nextFrame_ = nextBeat(faceClock().now());
        return;
    }
    // A fixed beat, not an interval restarted after each present, so that
    // the time a present takes does not slow the rate down; a beat missed
    // altogether (a long stretch of drawing) starts a new one.
    nextFrame_ += beat();
    if (nextFrame_ <= now)
        nextFrame_ = now + beat();
}

bool FrameClock::frameCanBeTaken() const { return !throttled_ || face_.frameOpen(); }

Showing FrameClock::atTheEnd() const { return frameCanBeTaken() ? Showing::Now : Showing::WhenPainted; }

// Every present and every hand-over of what changed goes through here.
void FrameClock::show(Showing how) { show_(how); }

} // namespace rt
