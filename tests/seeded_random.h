// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace test {

// A small generator of its own (xorshift), the same numbers on every
// machine for the same seed.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed) { }

    std::uint32_t next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<std::uint32_t>(state_ >> 32);
    }
    // In [lo, hi).
    double between(double lo, double hi) { return lo + (hi - lo) * (next() / 4294967296.0); }

private:
    std::uint64_t state_;
};

} // namespace test
