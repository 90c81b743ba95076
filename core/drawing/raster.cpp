// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

namespace rt::raster {

namespace {

// On and off lengths of the patterned styles, in pixels at width 1.
constexpr int dash[] = { 6, 2 };
constexpr int dot[] = { 1, 2 };
constexpr int dashDot[] = { 6, 2, 1, 2 };
constexpr int dashDotDot[] = { 6, 2, 1, 2, 1, 2 };

std::span<const int> patternOf(std::int16_t style)
{
    switch (style) {
    case 1: return dash;
    case 2: return dot;
    case 3: return dashDot;
    case 4: return dashDotDot;
    default: return {};
    }
}

// Whether the pen puts ink at `distance` pixels along the shape. The
// lengths scale with the pen's width, so that a wider pen (a scaled screen's)
// draws the same pattern, only larger. A line is stamped with the pen at
// each of its pixels, and a stamp reaches `reach` pixels beyond the pixel it
// is centred on: its dashes are that much shorter, its gaps that much longer,
// for the ink to cover the scaled lengths.
class Pattern {
public:
    Pattern(std::int16_t style, int width, int reach = 0) : lengths_(patternOf(style)), scale_(width), reach_(reach)
    {
        for (int l : lengths_)
            period_ += l * scale_;
    }

    bool solid() const { return lengths_.empty(); }
    // Pixels from one start of the pattern to the next; 0 when solid.
    double period() const { return period_; }

    bool on(double distance) const
    {
        if (solid())
            return true;
        double at = std::fmod(distance, period_);
        if (at < 0)
            at += period_;
        for (std::size_t i = 0; i < lengths_.size(); ++i) {
            const bool ink = i % 2 == 0;
            const int length = lengths_[i] * scale_;
            at -= ink ? length - reach_ : length + reach_; // reach_ < scale_: a dash keeps a pixel at least
            if (at < 0)
                return ink;
        }
        return false;
    }

private:
    std::span<const int> lengths_;
    int scale_;
    int reach_;
    double period_ = 0;
};

// A run of pixels across the line: offset du along it, dv0 to dv1 across.
struct Across {
    int du, dv0, dv1;
};

// The pixels a pen of `width` covers about one pixel of a line: the offsets
// (du, dv) of a width x width block, rounded from width 4 on. The block is
// the same seen along either axis, and in each of its columns du a run of
// dv: from low(du) to high(du), never empty.
//
// A line's pixels mostly follow each other one step along u and at most one
// across: then the stamp about a pixel adds to the one before only the few
// pixels of its leading edge, worked out here once as runs for each of the
// three steps.
class Stamp {
public:
    explicit Stamp(int width) : width_(width), lo_(-(width - 1) / 2)
    {
        const double centre = lo_ + (width - 1) / 2.0;
        const double reach = width / 2.0;
        for (int i = 0; i < width; ++i) {
            const int du = lo_ + i;
            low_[i] = INT_MAX;
            high_[i] = INT_MIN;
            for (int dv = lo_; dv < lo_ + width; ++dv)
                if (width < 4 || (du - centre) * (du - centre) + (dv - centre) * (dv - centre) <= reach * reach) {
                    low_[i] = std::min(low_[i], dv);
                    high_[i] = std::max(high_[i], dv);
                }
            whole_[i] = { du, low_[i], high_[i] };
        }
        for (int e = -1; e <= 1; ++e) {
            // The pixels q of the stamp for which q + (1, e) is not in it.
            std::vector<Across>& runs = edges_[e + 1];
            for (int i = 0; i < width; ++i) {
                const int du = lo_ + i;
                if (i + 1 == width) {
                    runs.push_back(whole_[i]);
                    continue;
                }
                const int coveredLo = low_[i + 1] - e, coveredHi = high_[i + 1] - e;
                if (low_[i] < coveredLo)
                    runs.push_back({ du, low_[i], std::min(high_[i], coveredLo - 1) });
                if (high_[i] > coveredHi)
                    runs.push_back({ du, std::max(low_[i], coveredHi + 1), high_[i] });
            }
            for (const Across& r : runs)
                for (int dv = r.dv0; dv <= r.dv1; ++dv)
                    edgePixels_[e + 1].push_back({ r.du, dv });
        }
    }

    int width() const { return width_; }
    // The first offset along either axis; the last is first() + width() - 1.
    int first() const { return lo_; }
    // The whole stamp, column by column.
    std::span<const Across> whole() const { return { whole_.data(), static_cast<std::size_t>(width_) }; }
    // What the stamp about a pixel adds to the stamp about the pixel one step
    // before it along u and `across` (-1, 0 or 1) before it across.
    std::span<const Across> edge(int across) const { return edges_[across + 1]; }
    // The same pixel by pixel, as (du, dv).
    std::span<const std::pair<int, int>> edgePixels(int across) const { return edgePixels_[across + 1]; }

    // The stamp of each width, made once.
    static const Stamp& of(int width)
    {
        static const std::array<Stamp, 16> stamps = [] {
            return [&]<std::size_t... i>(std::index_sequence<i...>) {
                return std::array<Stamp, 16> { Stamp(static_cast<int>(i) + 1)... };
            }(std::make_index_sequence<16>());
        }();
        return stamps[static_cast<std::size_t>(std::clamp(width, 1, 16) - 1)];
    }

private:
    // Widths beyond 16 are drawn as 16: wider pens would only ever be blots.
    int width_, lo_;
    int low_[16], high_[16];
    std::array<Across, 16> whole_ {};
    std::array<std::vector<Across>, 3> edges_;
    std::array<std::vector<std::pair<int, int>>, 3> edgePixels_;
};

// The one way the shapes write pixels, all alike: the pen's colour into a
// 32-bit image (Pixel is std::uint32_t), its index in the colour table into
// an 8-bit one (std::uint8_t); each shape's loops are compiled for both, with
// no branch on the format inside them. Which of the two, and the index, are
// found once for each shape (see withPixels); a colour not yet in the table
// is added, or the image turned into 32 bits for a colour that no longer
// fits, at the first pixel written, so that a shape that misses the image
// changes nothing.
enum class Before { Nothing, AddColour, TurnInto32Bits };

template <class Pixel> class Pixels {
public:
    Pixels(Image& image, Pixel value, Before first, Color colour)
        : image_(image), value_(value), first_(first), colour_(colour), width_(image.width()), height_(image.height())
    {
    }

    int width() const { return width_; }
    int height() const { return height_; }

    void set(int x, int y)
    {
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return;
        if (!bits_)
            begin();
        row(y)[x] = value_;
        touch(x, x, y, y);
    }

    // Columns x0 to x1 of row y.
    void run(int y, int x0, int x1)
    {
        if (y < 0 || y >= height_)
            return;
        x0 = std::max(x0, 0);
        x1 = std::min(x1, width_ - 1);
        if (x0 > x1)
            return;
        if (!bits_)
            begin();
        fill(row(y) + x0, x1 - x0 + 1);
        touch(x0, x1, y, y);
    }

    // Rows y0 to y1 of column x.
    void column(int x, int y0, int y1)
    {
        if (x < 0 || x >= width_)
            return;
        y0 = std::max(y0, 0);
        y1 = std::min(y1, height_ - 1);
        if (y0 > y1)
            return;
        if (!bits_)
            begin();
        columnInside(x, y0, y1);
        touch(x, x, y0, y1);
    }

    // The same without clipping or noting what they write, for shapes known
    // to lie inside the image, which note it themselves (see inside()).
    void runInside(int y, int x0, int x1) { fill(row(y) + x0, x1 - x0 + 1); }
    void columnInside(int x, int y0, int y1)
    {
        // In locals: a store of a byte may alias the members.
        const std::size_t stride = stride_;
        const Pixel value = value_;
        std::uint8_t* p = reinterpret_cast<std::uint8_t*>(row(y0) + x);
        for (int y = y0; y <= y1; ++y, p += stride)
            *reinterpret_cast<Pixel*>(p) = value;
    }
    // The distance in bytes from a pixel to the one dx right and dy down.
    std::ptrdiff_t offset(int dx, int dy) const
    {
        return static_cast<std::ptrdiff_t>(dx) * static_cast<std::ptrdiff_t>(sizeof(Pixel))
            + static_cast<std::ptrdiff_t>(dy) * static_cast<std::ptrdiff_t>(stride_);
    }
    // The pixels at `offsets` from (x, y), all inside. The stores are
    // unrolled for the few pixels of a line's edge: a loop costs as much as
    // they do.
    void setInside(int x, int y, std::span<const std::ptrdiff_t> offsets)
    {
        const Pixel value = value_;
        std::uint8_t* at = reinterpret_cast<std::uint8_t*>(row(y) + x);
        const std::ptrdiff_t* o = offsets.data();
        std::size_t n = offsets.size();
        for (; n >= 8; n -= 8, o += 8)
            store<8>(at, o, value);
        switch (n) {
        case 7: store<7>(at, o, value); break;
        case 6: store<6>(at, o, value); break;
        case 5: store<5>(at, o, value); break;
        case 4: store<4>(at, o, value); break;
        case 3: store<3>(at, o, value); break;
        case 2: store<2>(at, o, value); break;
        case 1: store<1>(at, o, value); break;
        default: break;
        }
    }

    // Whether [x0, x1] x [y0, y1] lies inside the image; if so, it is noted
    // as written, and the shape must write pixels in each of its rows and
    // columns, with runInside and columnInside only.
    bool inside(int x0, int x1, int y0, int y1)
    {
        if (x0 < 0 || y0 < 0 || x1 >= width_ || y1 >= height_ || x0 > x1 || y0 > y1)
            return false;
        if (!bits_)
            begin();
        touch(x0, x1, y0, y1);
        return true;
    }

    PixelRect touched() const
    {
        return left_ > right_ ? PixelRect() : PixelRect { left_, top_, right_ - left_ + 1, bottom_ - top_ + 1 };
    }

private:
    [[gnu::noinline]] void begin()
    {
        if (first_ == Before::AddColour)
            image_.addColour(colour_);
        else if (first_ == Before::TurnInto32Bits)
            image_.convertToRgb32();
        bits_ = image_.row(0);
        stride_ = image_.bytesPerRow();
    }

    Pixel* row(int y) { return reinterpret_cast<Pixel*>(bits_ + static_cast<std::size_t>(y) * stride_); }

    template <std::size_t N> static void store(std::uint8_t* at, const std::ptrdiff_t* o, Pixel value)
    {
        [&]<std::size_t... i>(std::index_sequence<i...>) {
            ((*reinterpret_cast<Pixel*>(at + o[i]) = value), ...);
        }(std::make_index_sequence<N>());
    }

    // n >= 1 pixels from p. Most runs are a few pixels, for which a call to
    // memset or a loop costs more than two stores of 8 bytes that overlap.
    // Runs of up to a few hundred bytes (a ring's top and bottom rows) are
    // stores of 8 bytes, the last one overlapping: a compiler may make them
    // a memset, which the browser edition's build forbids for this file, as
    // emscripten's memset costs several times as much at these sizes.
    void fill(Pixel* p, int n)
    {
        const Pixel value = value_;
        const std::uint64_t pattern = pattern8_;
        const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(Pixel);
        auto* b = reinterpret_cast<std::uint8_t*>(p);
        if (bytes > 16) {
            if (bytes > 256) {
                std::fill(p, p + n, value);
                return;
            }
            for (std::size_t at = 0; at < bytes - 8; at += 8)
                std::memcpy(b + at, &pattern, 8);
            std::memcpy(b + bytes - 8, &pattern, 8);
            return;
        }
        if (bytes >= 8) {
            std::memcpy(b, &pattern, 8);
            std::memcpy(b + bytes - 8, &pattern, 8);
        } else if (bytes >= 4) {
            std::memcpy(b, &pattern, 4);
            std::memcpy(b + bytes - 4, &pattern, 4);
        } else {
            for (int i = 0; i < n; ++i)
                p[i] = value;
        }
    }

    void touch(int x0, int x1, int y0, int y1)
    {
        left_ = std::min(left_, x0);
        right_ = std::max(right_, x1);
        top_ = std::min(top_, y0);
        bottom_ = std::max(bottom_, y1);
    }

    Image& image_;
    Pixel value_;
    std::uint64_t pattern8_ = sizeof(Pixel) == 1 ? 0x0101010101010101u * value_ : 0x0000000100000001u * value_;
    Before first_;
    Color colour_; // as the table holds it
    std::uint8_t* bits_ = nullptr; // until the first pixel is written
    std::size_t stride_ = 0;
    int width_, height_;
    int left_ = INT_MAX, right_ = INT_MIN, top_ = INT_MAX, bottom_ = INT_MIN;
};

// Calls draw(pixels) with the Pixels that write `colour` into `image`.
template <class Draw> PixelRect withPixels(Image& image, Color colour, Draw draw)
{
    // An 8-bit image reads back its table's entries, a 32-bit one its pixels,
    // as opaque: the colour is written opaque in both.
    const Color opaque = colour | 0xFF000000u;
    if (image.format() != Image::Format::Indexed8) {
        Pixels<std::uint32_t> pixels(image, opaque, Before::Nothing, opaque);
        return draw(pixels);
    }
    if (const int i = image.indexOf(opaque); i >= 0) {
        Pixels<std::uint8_t> pixels(image, static_cast<std::uint8_t>(i), Before::Nothing, opaque);
        return draw(pixels);
    }
    const int count = static_cast<int>(image.colourTable().size());
    if (count < Image::MaxColours) {
        Pixels<std::uint8_t> pixels(image, static_cast<std::uint8_t>(count), Before::AddColour, opaque);
        return draw(pixels);
    }
    Pixels<std::uint32_t> pixels(image, opaque, Before::TurnInto32Bits, opaque);
    return draw(pixels);
}

// --- exact decisions -----------------------------------------------------
//
// Any coordinate a float can hold may reach the rasteriser, and far ones
// cannot be subtracted in double: at 1e19 a double's step is 2048 pixels.
// So every decision about a pixel (is this centre above the line, inside
// the circle?) is the sign of a small polynomial in the coordinates, taken
// from a plain double estimate when that is clearly away from zero and
// otherwise from the same polynomial written as a sum of doubles without
// rounding (two-sum and fused multiply-add splits) and summed exactly.
// That holds while no product overflows, far beyond the range of a float;
// past it the answers are merely safe.

struct Split {
    double hi, lo; // hi + lo exactly
};

Split twoSum(double a, double b)
{
    const double s = a + b;
    const double bb = s - a;
    return { s, (a - (s - bb)) + (b - bb) };
}

Split twoProduct(double a, double b)
{
    const double p = a * b;
    return { p, std::fma(a, b, -p) };
}

// A sum of doubles whose sign is found without rounding.
class ExactSum {
public:
    void add(Split s)
    {
        terms_[count_++] = s.hi;
        terms_[count_++] = s.lo;
    }
    void addProduct(double a, double b) { add(twoProduct(a, b)); }
    // (hi + lo)^2 exactly, as three products.
    void addSquare(Split s)
    {
        addProduct(s.hi, s.hi);
        addProduct(2 * s.hi, s.lo);
        addProduct(s.lo, s.lo);
    }

    int sign() const
    {
        // Grows a nonoverlapping expansion term by term (Shewchuk); its
        // largest component, the last, carries the sign of the sum.
        std::array<double, Capacity> e;
        int n = 0;
        for (int t = 0; t < count_; ++t) {
            double q = terms_[t];
            int m = 0;
            for (int i = 0; i < n; ++i) {
                const Split s = twoSum(q, e[i]);
                if (s.lo != 0)
                    e[m++] = s.lo;
                q = s.hi;
            }
            if (q != 0)
                e[m++] = q;
            n = m;
        }
        return n == 0 ? 0 : e[n - 1] > 0 ? 1 : -1;
    }

private:
    static constexpr int Capacity = 18;
    std::array<double, Capacity> terms_;
    int count_ = 0;
};

// The sign of an estimate whose error is at most `bound`, or 0 when that
// cannot tell.
int clearSign(double estimate, double bound)
{
    if (estimate > bound)
        return 1;
    if (estimate < -bound)
        return -1;
    return 0;
}

// Margin of error of the estimates below, relative to the sum of the
// magnitudes of their terms: a few roundings' worth, and then some.
constexpr double Slack = 16 * DBL_EPSILON;

// A whole-numbered double as an int within [lo, hi], NaN going to lo; safe
// for any double, where a plain conversion of one out of range is not.
int clampToInt(double value, int lo, int hi)
{
    if (!(value > lo))
        return lo;
    if (!(value < hi))
        return hi;
    return static_cast<int>(value);
}

// The first integer in [lo, hi] where `pred` holds, pred being false and
// then true along [lo, hi]; hi + 1 when it never holds. `guess` is tried
// first, then its neighbour, before halving.
template <class Pred> int firstTrue(int lo, int hi, int guess, Pred pred)
{
    if (lo > hi)
        return hi + 1;
    guess = std::clamp(guess, lo, hi);
    const bool atGuess = pred(guess);
    if (atGuess && (guess == lo || !pred(guess - 1)))
        return guess;
    if (!atGuess && guess < hi && pred(guess + 1))
        return guess + 1;
    int a = atGuess ? lo : guess + 1, b = atGuess ? guess : hi + 1; // answer in [a, b]
    while (a < b) {
        const int mid = a + (b - a) / 2;
        if (pred(mid))
            b = mid;
        else
            a = mid + 1;
    }
    return a;
}

// --- lines ----------------------------------------------------------------

// A segment seen along its major axis u, the one along which it goes at
// least as far as along the other, v.
class Segment {
public:
    Segment(double au, double av, double bu, double bv)
        : au_(au), av_(av), bu_(bu), bv_(bv), du_(twoSum(bu, -au)), dv_(twoSum(bv, -av))
    {
    }

    // Whether the segment's v at u = `u` is at least `j`: the sign of
    // (v(u) - j) * Du = av * bu - au * bv - j * Du + u * Dv.
    bool reaches(double u, double j) const
    {
        const double t3 = -j * du_.hi, t4 = u * dv_.hi;
        const double estimate = c_ + t3 + t4;
        int sign = clearSign(estimate, Slack * (cMagnitude_ + std::abs(t3) + std::abs(t4)));
        if (sign == 0)
            sign = exactSign(u, j);
        return du_.hi > 0 ? sign >= 0 : sign <= 0;
    }

    // Whether v grows (1), shrinks (-1) or stays (0) as u grows.
    int slope() const { return dv_.hi == 0 ? 0 : (dv_.hi > 0) == (du_.hi > 0) ? 1 : -1; }

    // A first guess at the v of the pixel row at u; good near the ends.
    double guessRow(double u) const
    {
        const double fromA = av_ + (u - au_) * (dv_.hi / du_.hi);
        return std::floor(std::abs(u - au_) <= std::abs(u - bu_) ? fromA : bv_ + (u - bu_) * (dv_.hi / du_.hi));
    }

private:
    int exactSign(double u, double j) const
    {
        ExactSum sum;
        // The rounding errors of c1 and c2 come in only here, rarely: a fused
        // multiply-add is a library call on a plain x86-64.
        sum.addProduct(av_, bu_);
        sum.addProduct(-au_, bv_);
        sum.addProduct(-j, du_.hi);
        sum.addProduct(-j, du_.lo);
        sum.addProduct(u, dv_.hi);
        sum.addProduct(u, dv_.lo);
        return sum.sign();
    }

    double au_, av_, bu_, bv_;
    Split du_, dv_;
    double c1_ = av_ * bu_, c2_ = -au_ * bv_; // av * bu and -au * bv, rounded
    double c_ = c1_ + c2_, cMagnitude_ = std::abs(c1_) + std::abs(c2_);
};

// Whether |to - from| along x is at least as long as along y, exactly.
bool goesFurtherAlongX(PointF from, PointF to)
{
    const Split dx = twoSum(to.x, -from.x), dy = twoSum(to.y, -from.y);
    const double sx = dx.hi < 0 ? -1 : 1, sy = dy.hi < 0 ? -1 : 1;
    ExactSum sum;
    sum.add({ sx * dx.hi, sx * dx.lo });
    sum.add({ -sy * dy.hi, -sy * dy.lo });
    return sum.sign() >= 0;
}

bool finite(PointF p) { return std::isfinite(p.x) && std::isfinite(p.y); }

int widthOf(const Pen& pen) { return std::clamp(pen.width, 1, 16); }

// A pixel of the line as a thin pen draws it: its place along the major
// axis u and across it, v.
struct LinePixel {
    int u, v;
};

// The stamp about every pixel of `line`, in order of u: the whole stamp at
// a pixel that does not follow the one before by a single step, its leading
// edge at one that does. Every pixel of the union is written, and only those:
// a pixel first covered by the stamp about line pixel i is not covered by the
// one about i - 1. `across(u, v0, v1)` fills rows v0 to v1 of column u.
template <class Fill> void stampRuns(std::span<const LinePixel> line, const Stamp& stamp, Fill across)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        const LinePixel p = line[i];
        std::span<const Across> runs = stamp.whole();
        if (i > 0 && p.u == line[i - 1].u + 1 && std::abs(p.v - line[i - 1].v) <= 1)
            runs = stamp.edge(p.v - line[i - 1].v);
        for (const Across& r : runs)
            across(p.u + r.du, p.v + r.dv0, p.v + r.dv1);
    }
}

// A run draws the same wide lines again (each vector is drawn in white a
// few steps later, where it stood): the pixels of the last few are kept, so
// that their walk is not taken anew.
class LineCache {
public:
    struct Key {
        double ax = 0, ay = 0, bx = 0, by = 0;
        int width = 0;
        std::int16_t style = -1;
        int imageWidth = 0, imageHeight = 0;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        std::uint64_t used = 0;
        bool ready = false; // whether pixels[0, count) are the line's
        std::size_t count = 0;
        std::vector<LinePixel> pixels; // only ever grows
    };

    // The entry for `key`, ready if the line was drawn lately; otherwise
    // the least recently used one, given to `key`, not ready.
    Entry& get(const Key& key)
    {
        ++clock_;
        Entry* oldest = &entries_[0];
        for (Entry& e : entries_) {
            if (e.key == key) {
                e.used = clock_;
                return e;
            }
            if (e.used < oldest->used)
                oldest = &e;
        }
        oldest->key = key;
        oldest->used = clock_;
        oldest->ready = false;
        oldest->count = 0;
        return *oldest;
    }

private:
    std::array<Entry, 32> entries_;
    std::uint64_t clock_ = 0;
};

template <class Pixels> PixelRect lineInto(Pixels& pixels, PointF from, PointF to, const Pen& pen)
{
    const int width = widthOf(pen);
    const Pattern pattern(pen.style, width, width - 1);

    // The end pixels hold the end points; between them the line has one
    // pixel per step along its major axis u, the one holding the point of
    // the line at the middle of that step. Only the pixels of the u and v
    // that the pen can carry into the image are worked out, each with
    // exact decisions, so a line drawn in part is the same pixels as that
    // line drawn whole. A thin pen draws those pixels; a wider one draws its
    // stamp about each, as runs across the line (see stampRuns).
    const bool alongX = goesFurtherAlongX(from, to);
    const double au = alongX ? from.x : from.y, av = alongX ? from.y : from.x;
    const double bu = alongX ? to.x : to.y, bv = alongX ? to.y : to.x;
    const int uExtent = alongX ? pixels.width() : pixels.height();
    const int vExtent = alongX ? pixels.height() : pixels.width();
    const int reach = width; // no stamp reaches further from its pixel
    const int uLo = -reach, uHi = uExtent - 1 + reach, vLo = -reach, vHi = vExtent - 1 + reach;

    const double A = std::floor(au), B = std::floor(bu);
    const double direction = B >= A ? 1 : -1;
    // Steps from the start pixel to u, within one period of the pattern:
    // reduced before subtracting, as u - A may be no double at all.
    auto phase = [&](double u) {
        const double period = pattern.period();
        return period == 0 ? 0.0 : direction * (std::fmod(u, period) - std::fmod(A, period));
    };
    auto inked = [&](double u, double v) {
        return u >= uLo && u <= uHi && v >= vLo && v <= vHi && pattern.on(phase(u));
    };

    // The line's pixels in order of u, for a wide pen, kept for the same
    // line drawn again; a thin pen sets them as they come.
    const bool thin = width == 1;
    thread_local LineCache cache;
    LineCache::Entry* const kept = thin ? nullptr
                                        : &cache.get({ from.x, from.y, to.x, to.y, width, pen.style, pixels.width(), pixels.height() });
    // (At most one for each u the walk below may take, and the two ends.)
    if (kept && !kept->ready && kept->pixels.size() < static_cast<std::size_t>(uExtent) + 2 * reach + 4)
        kept->pixels.resize(static_cast<std::size_t>(uExtent) + 2 * reach + 4);
    LinePixel* const pixelsOfLine = kept ? kept->pixels.data() : nullptr;
    std::size_t count = 0;
    auto plot = [&](int u, int v) {
        if (!thin)
            pixelsOfLine[count++] = { u, v };
        else if (alongX)
            pixels.set(u, v);
        else
            pixels.set(v, u);
    };
    auto finish = [&] {
        if (thin)
            return pixels.touched();
        if (!kept->ready) {
            kept->count = count;
            kept->ready = true;
        }
        if (kept->count == 0)
            return pixels.touched();
        const std::span<const LinePixel> line(pixelsOfLine, kept->count);
        const Stamp& stamp = Stamp::of(width);
        // The stamps' bounds: every pixel of the line's, widened by a whole
        // stamp, whose middle rows and columns are whole.
        int vMin = INT_MAX, vMax = INT_MIN;
        for (const LinePixel& p : line) {
            vMin = std::min(vMin, p.v);
            vMax = std::max(vMax, p.v);
        }
        const int lo = stamp.first(), hi = lo + width - 1;
        const int u0 = line.front().u + lo, u1 = line.back().u + hi, v0 = vMin + lo, v1 = vMax + hi;
        if (alongX ? pixels.inside(u0, u1, v0, v1) : pixels.inside(v0, v1, u0, u1)) {
            // Inside, each edge is the same few pixels at the same distances
            // in memory from the line's pixel: written one by one.
            std::array<std::array<std::ptrdiff_t, 16 * 16>, 3> offsets; // an edge is part of a stamp
            std::array<std::size_t, 3> counts {};
            for (int e = 0; e < 3; ++e)
                for (const auto& [du, dv] : stamp.edgePixels(e - 1))
                    offsets[e][counts[e]++] = alongX ? pixels.offset(du, dv) : pixels.offset(dv, du);
            for (std::size_t i = 0; i < line.size(); ++i) {
                const LinePixel p = line[i];
                const int e = i > 0 && p.u == line[i - 1].u + 1 ? p.v - line[i - 1].v : 2;
                if (e >= -1 && e <= 1) {
                    const std::span<const std::ptrdiff_t> edge(offsets[e + 1].data(), counts[e + 1]);
                    if (alongX)
                        pixels.setInside(p.u, p.v, edge);
                    else
                        pixels.setInside(p.v, p.u, edge);
                    continue;
                }
                for (const Across& r : stamp.whole()) {
                    if (alongX)
                        pixels.columnInside(p.u + r.du, p.v + r.dv0, p.v + r.dv1);
                    else
                        pixels.runInside(p.u + r.du, p.v + r.dv0, p.v + r.dv1);
                }
            }
        } else if (alongX) {
            stampRuns(line, stamp, [&](int u, int a, int b) { pixels.column(u, a, b); });
        } else {
            stampRuns(line, stamp, [&](int u, int a, int b) { pixels.run(u, a, b); });
        }
        return pixels.touched();
    };

    if (kept && kept->ready)
        return finish();

    // The end pixels, the lower u first and the other after the walk.
    const double fa = std::floor(av), fb = std::floor(bv);
    const bool one = B == A && fb == fa;
    const bool inkA = inked(A, fa), inkB = !one && inked(B, fb);
    const bool aFirst = A <= B;
    if (aFirst ? inkA : inkB)
        plot(static_cast<int>(aFirst ? A : B), static_cast<int>(aFirst ? fa : fb));
    auto last = [&] {
        if (aFirst ? inkB : inkA)
            plot(static_cast<int>(aFirst ? B : A), static_cast<int>(aFirst ? fb : fa));
        return finish();
    };
    if (one)
        return last();

    const double firstU = std::max(std::min(A, B) + 1, double(uLo)), lastU = std::min(std::max(A, B) - 1, double(uHi));
    if (firstU > lastU)
        return last();
    const Segment segment(au, av, bu, bv);
    const int slope = segment.slope(); // the walk goes towards greater u
    bool known = false; // whether `row` is the row at the previous u
    int row = 0;
    for (int u = static_cast<int>(firstU); u <= static_cast<int>(lastU); ++u) {
        const double middle = u + 0.5;
        auto reaches = [&](int j) { return segment.reaches(middle, j); };
        if (known) {
            // At most one pixel further than at the step before, and only
            // ever the same way.
            if (slope > 0 && reaches(row + 1))
                ++row;
            else if (slope < 0 && !reaches(row))
                --row;
            known = row >= vLo && row <= vHi;
        } else if (reaches(vLo) && !reaches(vHi + 1)) {
            const int guess = clampToInt(segment.guessRow(middle), vLo, vHi);
            // The last j that the line reaches.
            row = firstTrue(vLo, vHi, guess + 1, [&](int j) { return !reaches(j); }) - 1;
            known = true;
        }
        if (known && pattern.on(phase(u)))
            plot(u, row);
    }
    return last();
}

} // namespace

PixelRect line(Image& image, PointF from, PointF to, const Pen& pen)
{
    if (pen.style == 5 || !finite(from) || !finite(to))
        return {};
    return withPixels(image, pen.colour, [&](auto& pixels) { return lineInto(pixels, from, to, pen); });
}

namespace {

struct Span {
    int y, x0, x1;
};

// A circle's distance from a pixel centre, compared exactly.
class Ring {
public:
    Ring(double cx, double cy, double radius, double halfWidth)
        : cx_(cx), cy_(cy), radius_ { radius, 0 }, outer_(twoSum(radius, halfWidth))
        , inner_(twoSum(radius, -halfWidth)), hollow_(radius > halfWidth)
    {
    }

    bool hollow() const { return hollow_; }
    double outerEstimate() const { return outer_.hi; }

    // The sign of |p - c| - r for the circle of radius r: the outer and inner
    // edges of the ring, or the circle itself.
    int compareOuter(double px, double py) const { return compare(px, py, outer_); }
    int compareInner(double px, double py) const { return compare(px, py, inner_); }
    int compareCircle(double px, double py) const { return compare(px, py, radius_); }

private:
    int compare(double px, double py, Split r) const
    {
        const double dx = px - cx_, dy = py - cy_;
        const double estimate = dx * dx + dy * dy - r.hi * r.hi;
        const double bound = Slack * (dx * dx + dy * dy + r.hi * r.hi);
        if (const int sign = clearSign(estimate, bound))
            return sign;
        return exactDistanceSign(px, py, r);
    }

    int exactDistanceSign(double px, double py, Split r) const
    {
        ExactSum sum;
        sum.addSquare(twoSum(px, -cx_));
        sum.addSquare(twoSum(py, -cy_));
        sum.addProduct(-r.hi, r.hi);
        sum.addProduct(-2 * r.hi, r.lo);
        sum.addProduct(-r.lo, r.lo);
        return sum.sign();
    }

    double cx_, cy_;
    Split radius_, outer_, inner_;
    bool hollow_;
};

// The rows of a ring: the pixels whose centres lie between its inner and
// outer edge, and in a row that the ring crosses without holding a pixel
// centre on one side, the pixel the circle itself crosses it in. Rows 0 to
// height - 1, columns -1 to width.
// Into `spans`, whose memory is used again from ring to ring.
void ringSpans(std::vector<Span>& spans, double cx, double cy, double radius, int width, int height, int penWidth)
{
    spans.clear();
    const Ring ring(cx, cy, radius, penWidth / 2.0);
    const int lo = -1, hi = width;
    const double outer = ring.outerEstimate();
    const double err = Slack * (std::abs(cy) + outer) + 1;
    const int top = clampToInt(std::floor(cy - outer - err), 0, height);
    const int bottom = clampToInt(std::floor(cy + outer + err), -1, height - 1);
    const int middle = clampToInt(std::floor(cx), lo, hi); // the column nearest the centre
    spans.reserve(2 * static_cast<std::size_t>(std::max(0, bottom - top + 1)));
    for (int y = top; y <= bottom; ++y) {
        const double py = y + 0.5;
        if (ring.compareOuter(cx, py) > 0)
            continue; // the ring misses this row
        auto inOuter = [&](int x) { return ring.compareOuter(x + 0.5, py) <= 0; };
        if (!inOuter(middle)) {
            // Narrower than a pixel: the one under the centre, if in range.
            if (middle == std::floor(cx))
                spans.push_back({ y, middle, middle });
            continue;
        }
        const double dy = py - cy;
        const double chord = std::sqrt(std::max(0.0, outer * outer - dy * dy));
        const int left = firstTrue(lo, middle, clampToInt(std::ceil(cx - chord - 0.5), lo, hi), inOuter);
        const int right = firstTrue(middle, hi, clampToInt(std::floor(cx + chord - 0.5), lo, hi) + 1,
                              [&](int x) { return !inOuter(x); })
            - 1;
        auto inHole = [&](int x) { return ring.compareInner(x + 0.5, py) < 0; };
        if (!ring.hollow() || !inHole(middle)) {
            spans.push_back({ y, left, right });
            continue;
        }
        const double inner = radius - penWidth / 2.0;
        const double holeChord = std::sqrt(std::max(0.0, inner * inner - dy * dy));
        const int holeLeft = firstTrue(left, middle, clampToInt(std::ceil(cx - holeChord - 0.5), lo, hi), inHole);
        const int holeRight = firstTrue(middle, right, clampToInt(std::floor(cx + holeChord - 0.5), lo, hi) + 1,
                                  [&](int x) { return !inHole(x); })
            - 1;
        // Where a side holds no pixel centre, the pixel the circle crosses
        // the row in: left or right of the boundary between the two pixels.
        if (left < holeLeft) {
            spans.push_back({ y, left, holeLeft - 1 });
        } else if (left > lo) {
            const int x = ring.compareCircle(left, py) < 0 ? left - 1 : left;
            spans.push_back({ y, x, x });
        }
        if (holeRight < right) {
            spans.push_back({ y, holeRight + 1, right });
        } else if (right < hi) {
            const int x = ring.compareCircle(right + 1, py) <= 0 ? right + 1 : right;
            spans.push_back({ y, x, x });
        }
    }
}

// A run draws the same circles again and again (the vector's circle at every
// step, each point again in white ten steps later); the rows of the last 64
// rings are kept so that they are not worked out anew each time.
class RingCache {
public:
    struct Ring {
        std::vector<Span> spans;
        int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN; // their bounds
    };

    const Ring& get(double cx, double cy, double radius, int penWidth, int width, int height)
    {
        const Key key { cx, cy, radius, penWidth, width, height };
        ++clock_;
        Entry* oldest = &entries_[0];
        for (Entry& e : entries_) {
            if (e.key == key) {
                e.used = clock_;
                return e.ring;
            }
            if (e.used < oldest->used)
                oldest = &e;
        }
        oldest->key = key;
        oldest->used = clock_;
        Ring& ring = oldest->ring;
        ringSpans(ring.spans, cx, cy, radius, width, height, penWidth);
        ring.left = ring.top = INT_MAX;
        ring.right = ring.bottom = INT_MIN;
        for (const Span& s : ring.spans) {
            ring.left = std::min(ring.left, s.x0);
            ring.right = std::max(ring.right, s.x1);
            ring.top = std::min(ring.top, s.y);
            ring.bottom = std::max(ring.bottom, s.y);
        }
        return ring;
    }

private:
    struct Key {
        double cx = 0, cy = 0, radius = -1;
        int penWidth = 0, width = 0, height = 0;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        std::uint64_t used = 0;
        Ring ring;
    };
    std::array<Entry, 64> entries_; // the least recently used one gives way
    std::uint64_t clock_ = 0;
};

// The ring's rows in ink, the pattern measured along the circle of radius r.
template <class Pixels>
PixelRect ringInto(Pixels& pixels, const RingCache::Ring& ring, const Pattern& pattern, PointF centre, double r)
{
    if (pattern.solid() && pixels.inside(ring.left, ring.right, ring.top, ring.bottom)) {
        for (const Span& s : ring.spans)
            pixels.runInside(s.y, s.x0, s.x1);
        return pixels.touched();
    }
    for (const Span& s : ring.spans) {
        if (pattern.solid()) {
            pixels.run(s.y, s.x0, s.x1);
            continue;
        }
        for (int x = s.x0; x <= s.x1; ++x) {
            const double along = std::atan2(centre.y - (s.y + 0.5), x + 0.5 - centre.x) * r;
            if (pattern.on(along))
                pixels.set(x, s.y);
        }
    }
    return pixels.touched();
}

} // namespace

PixelRect circle(Image& image, PointF centre, double radius, const Pen& pen)
{
    if (pen.style == 5 || !finite(centre) || !std::isfinite(radius))
        return {};
    const int width = widthOf(pen);
    const Pattern pattern(pen.style, width);
    const double r = std::abs(radius);
    thread_local RingCache cache;
    const RingCache::Ring& ring = cache.get(centre.x, centre.y, r, width, image.width(), image.height());
    return withPixels(image, pen.colour, [&](auto& pixels) { return ringInto(pixels, ring, pattern, centre, r); });
}

} // namespace rt::raster
