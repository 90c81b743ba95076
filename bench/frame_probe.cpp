// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A library preloaded into a program under test (LD_PRELOAD) that reports
// each frame the program hands to the X server: Qt's xcb platform presents a
// window by one of the three requests below. For every one it writes the
// time of the call, CLOCK_MONOTONIC in nanoseconds as 8 bytes, to the file
// descriptor named in ONDARO_FRAME_PROBE_FD, then passes the call on.
// It changes nothing else, so the programs it is loaded into run as they
// would without it; only with ONDARO_FRAME_PROBE_EXIT=1 the program ends
// right after its first frame, which lets a profiler see start-up alone:
//
//   ONDARO_FRAME_PROBE_EXIT=1 LD_PRELOAD=build/bench/libondaro_frame_probe.so
//   perf record -g build/app/ondaro

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string_view>

namespace {

int probeFd()
{
    static const int fd = [] {
        const char* v = std::getenv("ONDARO_FRAME_PROBE_FD");
        return v ? std::atoi(v) : -1;
    }();
    return fd;
}

void frame()
{
    static const bool exitAtFirst = [] {
        const char* v = std::getenv("ONDARO_FRAME_PROBE_EXIT");
        return v && std::string_view(v) == "1";
    }();
    if (exitAtFirst)
        _exit(0);
    if (probeFd() < 0)
        return;
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    const std::int64_t ns = std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
    [[maybe_unused]] ssize_t n = write(probeFd(), &ns, sizeof ns);
}

// The real function: Qt loads its xcb platform, and with it the xcb
// libraries, as a plugin whose symbols RTLD_NEXT does not see, so it is
// looked up in the library that defines it, already loaded by then.
template <class F> F next(const char* library, const char* name)
{
    void* lib = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    void* f = lib ? dlsym(lib, name) : dlsym(RTLD_NEXT, name);
    if (!f)
        std::abort();
    return reinterpret_cast<F>(f);
}

} // namespace

// The request types as libxcb declares them, spelled out here so that the
// probe needs none of the extension headers.
struct xcb_connection_t;
struct xcb_void_cookie_t {
    unsigned int sequence;
};
struct xcb_image_t;

extern "C" {

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, std::uint32_t drawable, std::uint32_t gc,
    std::uint16_t total_width, std::uint16_t total_height, std::uint16_t src_x, std::uint16_t src_y,
    std::uint16_t src_width, std::uint16_t src_height, std::int16_t dst_x, std::int16_t dst_y, std::uint8_t depth,
    std::uint8_t format, std::uint8_t send_event, std::uint32_t shmseg, std::uint32_t offset)
{
    using F = decltype(&xcb_shm_put_image);
    static const F real = next<F>("libxcb-shm.so.0", "xcb_shm_put_image");
    const xcb_void_cookie_t cookie = real(c, drawable, gc, total_width, total_height, src_x, src_y, src_width,
        src_height, dst_x, dst_y, depth, format, send_event, shmseg, offset);
    frame();
    return cookie;
}

xcb_void_cookie_t xcb_image_put(xcb_connection_t* c, std::uint32_t draw, std::uint32_t gc, xcb_image_t* image,
    std::int16_t x, std::int16_t y, std::uint8_t left_pad)
{
    using F = decltype(&xcb_image_put);
    static const F real = next<F>("libxcb-image.so.0", "xcb_image_put");
    const xcb_void_cookie_t cookie = real(c, draw, gc, image, x, y, left_pad);
    frame();
    return cookie;
}

xcb_void_cookie_t xcb_copy_area(xcb_connection_t* c, std::uint32_t src, std::uint32_t dst, std::uint32_t gc,
    std::int16_t src_x, std::int16_t src_y, std::int16_t dst_x, std::int16_t dst_y, std::uint16_t width,
    std::uint16_t height)
{
    using F = decltype(&xcb_copy_area);
    static const F real = next<F>("libxcb.so.1", "xcb_copy_area");
    const xcb_void_cookie_t cookie = real(c, src, dst, gc, src_x, src_y, dst_x, dst_y, width, height);
    frame();
    return cookie;
}

} // extern "C"
