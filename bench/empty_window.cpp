// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The yardstick of start-up: an empty Qt Widgets window of the program's
// size, built with the same compiler flags, that does nothing but show.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Empty window");
    window.setFixedSize(781, 573);
    window.show();
    return QApplication::exec();
}
