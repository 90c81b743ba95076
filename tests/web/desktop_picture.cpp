// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the desktop's picture after one run of Start, in device pixels, as
// a binary PPM file, for the page's picture to be compared with it. The
// device pixel ratio is the screen's: QT_SCALE_FACTOR sets it.
//
//   QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 ondaro_desktop_picture OUT.ppm

#include "tests/support.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: ondaro_desktop_picture OUT.ppm\n", stderr);
        return 2;
    }
    test::Ondaro ondaro;
    ondaro.load();
    ondaro.pressStart();
    if (!ondaro.errors.empty()) {
        std::fprintf(stderr, "the run failed: %s\n", ondaro.errors.front().what());
        return 1;
    }
    const QImage picture = ondaro.canvas().convertToFormat(QImage::Format_RGB888);
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    out.write(QStringLiteral("P6\n%1 %2\n255\n").arg(picture.width()).arg(picture.height()).toLatin1());
    for (int y = 0; y < picture.height(); ++y)
        out.write(reinterpret_cast<const char*>(picture.constScanLine(y)), picture.width() * 3);
    return out.error() == QFileDevice::NoError ? 0 : 1;
}
