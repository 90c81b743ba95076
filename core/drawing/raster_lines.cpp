// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Lines: the pixels of the line walked along its major axis, each decided
// exactly, and a wider pen's stamp about each of them.
#include "raster.h"
#include "raster_exact.h"
#include "raster_pattern.h"
#include "raster_pixels.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <utility>
#include <vector>

namespace rt::raster {

using namespace detail;

namespace {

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
        static const std::array<Stamp, WidestPen> stamps = [] {
            return [&]<std::size_t... i>(std::index_sequence<i...>) {
                return std::array<Stamp, WidestPen> { Stamp(static_cast<int>(i) + 1)... };
            }(std::make_index_sequence<WidestPen>());
        }();
        return stamps[static_cast<std::size_t>(std::clamp(width, 1, WidestPen) - 1)];
    }

private:
    int width_, lo_;
    int low_[WidestPen], high_[WidestPen];
    std::array<Across, WidestPen> whole_ {};
    std::array<std::vector<Across>, 3> edges_;
    std::array<std::vector<std::pair<int, int>>, 3> edgePixels_;
};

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
        // The rounding errors of c1 and c2 come in only here, rarely: a fused
        // multiply-add is a library call on a plain x86-64.
        return detail::exactSign(Product { av_, bu_ }, Product { -au_, bv_ }, Product { -j, du_.hi }, Product { -j, du_.lo },
            Product { u, dv_.hi }, Product { u, dv_.lo });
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
    return exactSign(Split { sx * dx.hi, sx * dx.lo }, Split { -sy * dy.hi, -sy * dy.lo }) >= 0;
}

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
    const int width = drawnWidth(pen);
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
            std::array<std::array<std::ptrdiff_t, WidestPen * WidestPen>, 3> offsets; // an edge is part of a stamp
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
    if (pen.style == StyleTransparent || !finite(from) || !finite(to))
        return {};
    return withPixels(image, pen.colour, [&](auto& pixels) { return lineInto(pixels, from, to, pen); });
}

} // namespace rt::raster
