// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A shown window moved to a screen of another device pixel ratio: its
// picture follows the new ratio, the window paints it there, and the next
// run draws at the new ratio. The offscreen platform is given two screens,
// at ratios 1 and 2 (tests/data/two_screens.json).
#include "support.h"

#include "core/forms/canvas.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

class ScreenChangeTest : public QObject {
    Q_OBJECT

private slots:
    void aWindowMovedToAScreenOfRatioTwoPaintsAndDrawsAtTwo();
};

void ScreenChangeTest::aWindowMovedToAScreenOfRatioTwoPaintsAndDrawsAtTwo()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    QCOMPARE(screens[1]->devicePixelRatio(), 2.0);
    test::Ondaro f;
    f.load();
    QWidget* window = rt::windowOf(*f.form);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(f.form->canvas().devicePixelRatio(), 1.0);
    f.pressStart();
    const QImage atOne = f.canvas();

    window->windowHandle()->setScreen(screens[1]);
    QTRY_COMPARE(window->devicePixelRatioF(), 2.0);
    // The picture follows, each pixel repeated, before any new drawing.
    QTRY_COMPARE(f.form->canvas().devicePixelRatio(), 2.0);
    const QImage resampled = f.canvas();
    QCOMPARE(resampled.size(), QSize(1562, 1146));
    QCOMPARE(resampled.pixel(2 * 480 + 1, 2 * 150 + 1), atOne.pixel(480, 150));

    // What the window paints is the picture at device pixels, one to one,
    // where no control lies over it (beside the sine curve).
    const QImage painted = window->grab().toImage();
    QCOMPARE(painted.devicePixelRatio(), 2.0);
    for (int y = 2 * 130; y < 2 * 270; ++y)
        for (int x = 2 * 500; x < 2 * 680; ++x)
            QVERIFY2(painted.pixel(x, y) == resampled.pixel(x, y), qPrintable(QString("at (%1, %2)").arg(x).arg(y)));

    // A new run draws at ratio 2: in the band it paints over (rows 111 on,
    // from the window's column 1), the picture a first run leaves at that
    // ratio; elsewhere the first run's picture stays, resampled.
    f.pressStart();
    const QImage expected(QFINDTESTDATA("data/finished-picture-2x.png"));
    const QRect band(2 * 1, 2 * 111, expected.width() - 2 * 1, expected.height() - 2 * 111);
    const QString difference = test::firstDifference(f.canvas().copy(band), expected.copy(band));
    QVERIFY2(difference.isEmpty(), qPrintable("the run at ratio 2 differs in the band " + difference));
}

QTEST_MAIN(ScreenChangeTest)
#include "screen_change_test.moc"
