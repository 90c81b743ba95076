// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "image.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace rt {

namespace {

// Stores pixels in 32-bit words for both formats, which keeps rows aligned, and reads them back as
// opaque colours. The colour table serves the 8-bit format alone; every colour gets a full top
// byte on its way in, so lookups can compare whole values. Conversion and comparison follow the
// same rules as reading a single pixel.
constexpr Color Opaque = 0xFF000000u;

// Rounds 8-bit rows up to whole words: 5 pixels take (5 + 3) / 4 = 2 words, 8 bytes.
std::size_t wordsPerRowOf(int width, Image::Format format)
{
    const auto w = static_cast<std::size_t>(width);
    return format == Image::Format::Indexed8 ? (w + 3) / 4 : w;
}

} // namespace

Image::Image(int width, int height, Format format)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), format_(format)
    , wordsPerRow_(wordsPerRowOf(width_, format))
{
    // One missing side makes both zero, so an empty image is always 0 x 0 with no buffer.
    if (width_ == 0 || height_ == 0) {
        width_ = height_ = 0;
        wordsPerRow_ = 0;
        return;
    }
    // A size past what can be addressed is memory that is not there either.
    if (wordsPerRow_ > std::numeric_limits<std::ptrdiff_t>::max() / sizeof(std::uint32_t) / static_cast<std::size_t>(height_))
        throw std::bad_alloc();
    data_.resize(wordsPerRow_ * static_cast<std::size_t>(height_));
}

Image::Image(int width, int height, Color background) : Image(width, height, Format::Indexed8)
{
    table_.push_back(background | Opaque);
    // Index 0 everywhere: the buffer starts as zeros.
}

Image Image::rgb32(int width, int height, Color fill)
{
    Image image(width, height, Format::Rgb32);
    std::fill(image.data_.begin(), image.data_.end(), fill | Opaque);
    return image;
}

int Image::indexOf(Color colour) const
{
    const Color opaque = colour | Opaque;
    for (std::size_t i = 0; i < table_.size(); ++i)
        if (table_[i] == opaque)
            return static_cast<int>(i);
    return -1;
}

// Doesn't look for the colour first; a caller that wants each colour once asks indexOf before.
int Image::addColour(Color colour)
{
    if (format_ != Format::Indexed8 || table_.size() >= MaxColours)
        return -1;
    table_.push_back(colour | Opaque);
    return static_cast<int>(table_.size() - 1);
}

Color Image::pixel(int x, int y) const
{
    if (format_ == Format::Rgb32)
        return rgbRow(y)[x] | Opaque;
    const std::uint8_t index = row(y)[x];
    // An index past the table shows black.
    return index < table_.size() ? table_[index] : Opaque;
}

void Image::convertToRgb32()
{
    if (format_ == Format::Rgb32)
        return;
    Image converted(width_, height_, Format::Rgb32);
    // All 256 entries are filled, black past the table, so any index byte stays in bounds and
    // converts to what pixel() shows.
    Color colours[MaxColours];
    std::fill(std::begin(colours), std::end(colours), Opaque);
    std::copy(table_.begin(), table_.end(), colours);
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* from = row(y);
        std::uint32_t* to = converted.rgbRow(y);
        for (int x = 0; x < width_; ++x)
            to[x] = colours[from[x]];
    }
    *this = std::move(converted);
}

// Compares through pixel(), so an 8-bit and a 32-bit image can be equal, whatever the order of the
// table.
bool Image::samePixels(const Image& other) const
{
    if (width_ != other.width_ || height_ != other.height_)
        return false;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (pixel(x, y) != other.pixel(x, y))
                return false;
    return true;
}

} // namespace rt
