// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "color.h"
#include "geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rt {

// A buffer of pixels, row after row, top row first.
//
// In Indexed8 each pixel is a byte, an index into a table of at most 256
// opaque colours; in Rgb32 each is a 32-bit 0xFFRRGGBB. Each row starts on a
// 4-byte boundary. An 8-bit image turns into 32 bits for good when asked,
// every pixel keeping its colour; there is no way back.
//
// Whatever allocates (making, copying, resizing, converting) throws
// std::bad_alloc when the memory is not there, the image left as it was;
// no operation ever writes through a missing buffer.
class Image {
public:
    enum class Format : std::uint8_t { Indexed8, Rgb32 };
    static constexpr int MaxColours = 256;

    // An empty image, 0 x 0, in 32 bits.
    Image() = default;
    // An 8-bit image whose table holds `background` (made opaque) alone,
    // every pixel that colour.
    Image(int width, int height, Color background);
    // A 32-bit image, every pixel `fill` (made opaque).
    static Image rgb32(int width, int height, Color fill);

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    PixelRect rect() const { return { 0, 0, width_, height_ }; }

    // Bytes from the start of one row to the next.
    std::size_t bytesPerRow() const { return wordsPerRow_ * sizeof(std::uint32_t); }
    const std::uint8_t* row(int y) const { return reinterpret_cast<const std::uint8_t*>(rowWords(y)); }
    std::uint8_t* row(int y) { return reinterpret_cast<std::uint8_t*>(rowWords(y)); }
    // A row of a 32-bit image as its pixels.
    const std::uint32_t* rgbRow(int y) const { return rowWords(y); }
    std::uint32_t* rgbRow(int y) { return rowWords(y); }

    // The colours of an 8-bit image, its pixels' indices into it; empty in
    // 32 bits.
    const std::vector<Color>& colourTable() const { return table_; }
    // The table's index of `colour` made opaque, or -1.
    int indexOf(Color colour) const;
    // Adds `colour`, made opaque, to the table and gives its index, or -1
    // when the table is full. 8 bits only.
    int addColour(Color colour);

    // The colour of a pixel inside the image, opaque.
    Color pixel(int x, int y) const;

    // Turns an 8-bit image into 32 bits; a 32-bit one stays as it is.
    void convertToRgb32();

    // Every pixel of `other` in the same place, of the same colour.
    bool samePixels(const Image& other) const;

private:
    friend Image resampled(const Image& image, int width, int height); // keeps the table

    Image(int width, int height, Format format);

    const std::uint32_t* rowWords(int y) const { return data_.data() + static_cast<std::size_t>(y) * wordsPerRow_; }
    std::uint32_t* rowWords(int y) { return data_.data() + static_cast<std::size_t>(y) * wordsPerRow_; }

    int width_ = 0, height_ = 0;
    Format format_ = Format::Rgb32;
    std::size_t wordsPerRow_ = 0;
    std::vector<std::uint32_t> data_;
    std::vector<Color> table_;
};

} // namespace rt
