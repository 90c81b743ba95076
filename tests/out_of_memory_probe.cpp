// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The runtime with an allocation that cannot succeed, made after it has
// started, as the program's would be: through operator new ("new"), or
// through a Qt container ("qt"), which reports it by throwing
// std::bad_alloc where nothing catches it. Either must end the process
// with status 1 and one line saying out of memory (out_of_memory.sh).

#include "app/program.h"
#include "desktop/application.h"

#include <QByteArray>

#include <cstddef>
#include <cstdio>
#include <cstring>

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
    }
    std::puts("the allocation did not fail");
    return 0;
}
