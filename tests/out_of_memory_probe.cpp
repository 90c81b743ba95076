// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The runtime with an allocation that cannot succeed, made after it has
// started, as the program's would be: through operator new ("new"), or
// through a Qt container ("qt"), which reports it by throwing
// std::bad_alloc where nothing catches it. Either must end the process
// with status 1 and one line saying out of memory (out_of_memory.sh).
// Besides: a write through a null pointer once the address space is gone
// ("fault-short"), as Qt's painting makes when a buffer of its own could not
// grow, ends the same way; the same write with memory to spare ("fault") is
// the crash it is. "thread" names the event dispatcher of a thread Qt
// starts, which must not need GLib's memory.

#include "app/program.h"
#include "desktop/application.h"

#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QThread>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <sys/mman.h>

namespace {

// Takes every byte of address space there is left, from the largest
// reservation that can be had down to a page, and keeps it.
void takeAllAddressSpace()
{
    for (std::size_t size = std::size_t(1) << 46; size >= 4096; size /= 2) {
        while (mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0) != MAP_FAILED) { }
    }
}

void writeThroughNull()
{
    volatile int* volatile p = nullptr;
    *p = 1;
}

} // namespace

int main(int argc, char** argv)
{
    rt::Application app(argc, argv, ondaro::identity());
    if (argc > 1 && std::strcmp(argv[1], "new") == 0) {
        // More than any address space holds; volatile so that it is made.
        char* volatile p = new char[std::size_t(1) << 62];
        p[0] = 1;
    } else if (argc > 1 && std::strcmp(argv[1], "qt") == 0) {
        QByteArray bytes;
        bytes.resize(qsizetype(1) << 61);
        bytes[0] = 1;
    } else if (argc > 1 && std::strcmp(argv[1], "fault-short") == 0) {
        takeAllAddressSpace();
        writeThroughNull();
    } else if (argc > 1 && std::strcmp(argv[1], "fault") == 0) {
        writeThroughNull();
    } else if (argc > 1 && std::strcmp(argv[1], "thread") == 0) {
        QThread thread;
        thread.start();
        while (!thread.eventDispatcher())
            QThread::yieldCurrentThread();
        std::printf("%s\n", thread.eventDispatcher()->metaObject()->className());
        thread.quit();
        thread.wait();
        return 0;
    }
    std::puts("the allocation did not fail");
    return 0;
}
