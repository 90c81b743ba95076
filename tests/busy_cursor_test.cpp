// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The still busy cursor of Wayland: its image read from cursor theme files,
// the nearest size taken, inherited themes followed, and damaged files
// refused without reading past their end.

#include "desktop/busy_cursor.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <vector>

using namespace rt;

namespace {

// One image of a cursor file: its nominal size, its side, its hot spot and
// one colour for all its pixels.
struct Frame {
    std::uint32_t nominal, side, hotX, hotY;
    QRgb colour;
};

void put(QByteArray& bytes, std::uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char(word >> (8 * i) & 0xff));
}

// An Xcursor file: a header, a table of contents, then an image chunk for
// each frame.
QByteArray xcursorFile(const std::vector<Frame>& frames)
{
    constexpr std::uint32_t header = 16, entry = 12, chunkHeader = 36;
    QByteArray bytes;
    put(bytes, 0x72756358);
    put(bytes, header);
    put(bytes, 0x10000);
    put(bytes, std::uint32_t(frames.size()));
    std::uint32_t at = header + entry * std::uint32_t(frames.size());
    for (const Frame& frame : frames) {
        put(bytes, 0xfffd0002);
        put(bytes, frame.nominal);
        put(bytes, at);
        at += chunkHeader + frame.side * frame.side * 4;
    }
    for (const Frame& frame : frames) {
        put(bytes, chunkHeader);
        put(bytes, 0xfffd0002);
        put(bytes, frame.nominal);
        put(bytes, 1);
        put(bytes, frame.side);
        put(bytes, frame.side);
        put(bytes, frame.hotX);
        put(bytes, frame.hotY);
        put(bytes, 16);
        for (std::uint32_t i = 0; i < frame.side * frame.side; ++i)
            put(bytes, frame.colour);
    }
    return bytes;
}

// Two sizes of an animated cursor, two images each.
const std::vector<Frame> twoSizes { { 24, 24, 4, 3, 0xff102030 }, { 24, 24, 4, 3, 0xff405060 },
    { 48, 48, 8, 6, 0xff708090 }, { 48, 48, 8, 6, 0xffa0b0c0 } };

void writeFile(const QString& path, const QByteArray& bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class BusyCursorTest : public QObject {
    Q_OBJECT

private slots:
    void theFirstImageOfTheNearestSizeIsTaken_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("side");
        QTest::addColumn<QPoint>("hotSpot");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("the size itself") << 24 << 24 << QPoint(4, 3) << QRgb(0xff102030);
        QTest::newRow("nearer the smaller") << 30 << 24 << QPoint(4, 3) << QRgb(0xff102030);
        QTest::newRow("nearer the larger") << 40 << 48 << QPoint(8, 6) << QRgb(0xff708090);
        QTest::newRow("twice the larger") << 96 << 48 << QPoint(8, 6) << QRgb(0xff708090);
        QTest::newRow("halfway: the first of equals") << 36 << 24 << QPoint(4, 3) << QRgb(0xff102030);
    }
    void theFirstImageOfTheNearestSizeIsTaken()
    {
        QFETCH(int, asked);
        QFETCH(int, side);
        QFETCH(QPoint, hotSpot);
        QFETCH(QRgb, colour);
        const CursorImage cursor = readXcursorFile(xcursorFile(twoSizes), asked);
        QCOMPARE(cursor.image.size(), QSize(side, side));
        QCOMPARE(cursor.hotSpot, hotSpot);
        QCOMPARE(cursor.image.pixel(0, 0), colour);
        QCOMPARE(cursor.image.pixel(side - 1, side - 1), colour);
    }

    void aFileCutShortAnywhereIsRefused()
    {
        const QByteArray whole = xcursorFile({ { 24, 3, 1, 1, 0xff000000 } });
        QVERIFY(!readXcursorFile(whole, 24).image.isNull());
        for (qsizetype length = 0; length < whole.size(); ++length)
            QVERIFY2(readXcursorFile(whole.left(length), 24).image.isNull(), qPrintable(QString::number(length)));
    }

    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<quint32>("word");
        // Offsets in a file of one 3 x 3 image: header 0-15, its entry
        // 16-27, the image's header 28-63.
        QTest::newRow("not an Xcursor file") << 0 << quint32(0x12345678);
        QTest::newRow("a header larger than the file") << 4 << quint32(100000);
        QTest::newRow("more entries than the file holds") << 12 << quint32(0x40000000);
        QTest::newRow("an image past the end") << 24 << quint32(0xfffffff0);
        QTest::newRow("an image of no width") << 28 + 16 << quint32(0);
        QTest::newRow("an image wider than any cursor") << 28 + 16 << quint32(0x8000);
        QTest::newRow("more pixels than the file holds") << 28 + 20 << quint32(1000);
        QTest::newRow("a hot spot outside the image") << 28 + 24 << quint32(4);
        QTest::newRow("an image of another size than its entry") << 28 + 8 << quint32(32);
    }
    void damagedFilesAreRefused()
    {
        QFETCH(int, at);
        QFETCH(quint32, word);
        QByteArray bytes = xcursorFile({ { 24, 3, 1, 1, 0xff000000 } });
        QByteArray replacement;
        put(replacement, word);
        bytes.replace(at, 4, replacement);
        QVERIFY(readXcursorFile(bytes, 24).image.isNull());
    }

    void inheritedThemesAreFollowedAndTheFirstNameWins()
    {
        QTemporaryDir home, system;
        QVERIFY(home.isValid() && system.isValid());
        const QStringList folders { home.path(), system.path() };
        writeFile(home.path() + "/child/index.theme", "[Icon Theme]\nName=Child\nInherits = middle ,parent\n");
        writeFile(system.path() + "/middle/index.theme", "[Icon Theme]\nInherits=child\n");
        writeFile(system.path() + "/parent/cursors/progress", xcursorFile({ { 24, 2, 0, 0, 0xff111111 } }));
        const QStringList names { "left_ptr_watch", "progress" };

        // Through a theme that inherits back from the child, which is not
        // followed round again.
        QCOMPARE(readThemeCursor(folders, "child", names, 24).image.pixel(0, 0), QRgb(0xff111111));

        // A name earlier in the list wins over a nearer theme's later name.
        writeFile(system.path() + "/parent/cursors/left_ptr_watch", xcursorFile({ { 24, 2, 0, 0, 0xff222222 } }));
        QCOMPARE(readThemeCursor(folders, "child", names, 24).image.pixel(0, 0), QRgb(0xff222222));

        // The theme's own cursor wins over an inherited one.
        writeFile(home.path() + "/child/cursors/left_ptr_watch", xcursorFile({ { 24, 2, 0, 0, 0xff333333 } }));
        QCOMPARE(readThemeCursor(folders, "child", names, 24).image.pixel(0, 0), QRgb(0xff333333));

        // A damaged file is passed over for the next name.
        writeFile(home.path() + "/child/cursors/left_ptr_watch", "Xcur");
        writeFile(system.path() + "/parent/cursors/left_ptr_watch", "Xcur");
        QCOMPARE(readThemeCursor(folders, "child", names, 24).image.pixel(0, 0), QRgb(0xff111111));

        QVERIFY(readThemeCursor(folders, "nowhere", names, 24).image.isNull());
        QVERIFY(readThemeCursor(folders, "../parent", names, 24).image.isNull());
    }

    void theFoldersAreXcursorPathWhereItIsSet()
    {
        qputenv("XCURSOR_PATH", "/a::~/b:/c");
        QCOMPARE(cursorThemeFolders(), QStringList({ "/a", QDir::homePath() + "/b", "/c" }));
        qunsetenv("XCURSOR_PATH");
        qputenv("XDG_DATA_DIRS", "/x:/y");
        QVERIFY(cursorThemeFolders().contains("/x/icons"));
        QVERIFY(cursorThemeFolders().contains("/y/icons"));
        QVERIFY(cursorThemeFolders().contains(QDir::homePath() + "/.icons"));
    }

    void elsewhereThanWaylandTheBusyCursorIsTheThemesOwn()
    {
        QCOMPARE(busyCursor().shape(), Qt::BusyCursor);
    }
};

QTEST_MAIN(BusyCursorTest)
#include "busy_cursor_test.moc"
