// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The second yardstick of start-up: the empty window with one line of text
// in Qt's default font. Text is what costs a Qt program on Linux most of its
// start beyond an empty window (reading the font configuration, listing the
// installed fonts, loading a face and shaping), so this shows what any window
// with a word in it pays before its first frame.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Label window");
    window.setFixedSize(781, 573);
    QLabel label("Ondaro", &window);
    label.move(10, 10);
    window.show();
    return QApplication::exec();
}
