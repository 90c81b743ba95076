// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture.h"

#include "raster.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>
#include <new>
#include <vector>

namespace rt {

namespace {

// The device pixels of a window of `width` x `height` pixels; more than an
// int can count is memory that is not there.
PixelRect deviceRect(int width, int height, double ratio)
{
    if (std::ceil(width * ratio) > INT_MAX || std::ceil(height * ratio) > INT_MAX)
        throw std::bad_alloc();
    return coveringPixels({ 0, 0, width, height }, ratio);
}

// For each of `to` pixels of the result along one axis, the source pixel
// among `from` under its centre, in 16.16 fixed point from a first half
// step as Qt's fast scaling works it out, so that the same pixels are
// repeated or left out; clamped to the source where that rounding would step
// past its last pixel.
std::vector<int> sourcePixels(int from, int to)
{
    std::vector<int> index(static_cast<std::size_t>(to));
    const double factor = static_cast<double>(to) / from; // the scale applied
    const double step = from / (factor * from); // source pixels per result pixel
    const auto fixedStep = static_cast<std::int32_t>(65536 * step);
    std::uint32_t at = static_cast<std::uint32_t>(std::ceil(0.5 * step * 65536)) - 1;
    for (int i = 0; i < to; ++i, at += static_cast<std::uint32_t>(fixedStep))
        index[static_cast<std::size_t>(i)] = std::min(static_cast<int>(at >> 16), from - 1);
    return index;
}

template <class Pixel> void resample(const Image& from, Image& to, const std::vector<int>& columns, const std::vector<int>& rows)
{
    for (int y = 0; y < to.height(); ++y) {
        const auto* in = reinterpret_cast<const Pixel*>(from.row(rows[static_cast<std::size_t>(y)]));
        auto* out = reinterpret_cast<Pixel*>(to.row(y));
        if (y > 0 && rows[static_cast<std::size_t>(y)] == rows[static_cast<std::size_t>(y) - 1]) {
            std::copy_n(to.row(y - 1), to.bytesPerRow(), to.row(y));
            continue;
        }
        for (int x = 0; x < to.width(); ++x)
            out[x] = in[columns[static_cast<std::size_t>(x)]];
    }
}

} // namespace

Image resampled(const Image& image, int width, int height)
{
    const bool indexed = image.format() == Image::Format::Indexed8;
    Image result = indexed ? Image(width, height, 0) : Image::rgb32(width, height, 0);
    if (result.empty() || image.empty())
        return result;
    const std::vector<int> columns = sourcePixels(image.width(), result.width());
    const std::vector<int> rows = sourcePixels(image.height(), result.height());
    if (!indexed) {
        resample<std::uint32_t>(image, result, columns, rows);
        return result;
    }
    // The same indices, the same table: each colour is in it once.
    resample<std::uint8_t>(image, result, columns, rows);
    result.table_ = image.colourTable();
    return result;
}

Picture::Picture(int width, int height, Color background, double devicePixelRatio)
    : width_(std::max(width, 0)), height_(std::max(height, 0))
    , ratio_(std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1)
{
    const PixelRect device = deviceRect(width_, height_, ratio_);
    image_ = Image(device.width, device.height, background);
}

void Picture::setDevicePixelRatio(double ratio)
{
    if (ratio == ratio_ || !std::isfinite(ratio) || !(ratio > 0))
        return;
    const PixelRect device = deviceRect(width_, height_, ratio);
    image_ = resampled(image_, device.width, device.height);
    ratio_ = ratio;
}

bool Picture::line(PointF from, PointF to, const raster::Pen& pen)
{
    const PixelRect changed = raster::line(image_, from, to, pen);
    drawn(changed);
    return !changed.empty();
}

bool Picture::circle(PointF centre, double radius, const raster::Pen& pen)
{
    const PixelRect changed = raster::circle(image_, centre, radius, pen);
    drawn(changed);
    return !changed.empty();
}

namespace {

long area(const PixelRect& r) { return r.empty() ? 0 : static_cast<long>(r.width) * r.height; }

// Two parts cost about as much shown as one when their union adds no more
// than this many pixels to theirs: a copy has a cost of its own.
constexpr long MergeSlack = 32 * 32;

} // namespace

void Picture::drawn(const PixelRect& devicePixels)
{
    PixelRect part = coveringPixels(devicePixels, 1 / ratio_);
    if (part.empty())
        return;
    dirty_ = dirty_.united(part);
    // The new part takes in every part it overlaps or lies close to, until
    // none is left that it should; with too many parts, the one whose union
    // with it is smallest.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            const PixelRect both = part.united(parts_[i]);
            if (area(both) <= area(part) + area(parts_[i]) + MergeSlack || !part.intersected(parts_[i]).empty()) {
                part = both;
                parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
        if (!merged && parts_.size() >= MostDirtyParts) {
            std::size_t best = 0;
            for (std::size_t i = 1; i < parts_.size(); ++i)
                if (area(part.united(parts_[i])) < area(part.united(parts_[best])))
                    best = i;
            part = part.united(parts_[best]);
            parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(best));
            merged = true;
        }
    }
    parts_.push_back(part);
}

PixelRect Picture::takeDirty()
{
    const PixelRect dirty = dirty_;
    dirty_ = {};
    parts_.clear();
    return dirty;
}

std::vector<PixelRect> Picture::takeDirtyParts()
{
    dirty_ = {};
    return std::exchange(parts_, {});
}

} // namespace rt
