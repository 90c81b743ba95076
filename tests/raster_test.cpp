// The pixels that lines and circles cover.

#include "runtime/raster.h"

#include <QElapsedTimer>
#include <QTest>

#include <cmath>

using rt::raster::Pen;

namespace {

constexpr QRgb background = 0xFFC0C0C0;
constexpr QRgb ink = 0xFF000000;

QImage blank() { QImage image(100, 80, QImage::Format_RGB32); image.fill(background); return image; }

bool inked(const QImage& image, int x, int y) { return image.pixel(x, y) == ink; }

int count(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += inked(image, x, y);
    return n;
}

QRect inkedRect(const QImage& image)
{
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (inked(image, x, y))
                r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

class RasterTest : public QObject {
    Q_OBJECT

private slots:
    void linesCoverBothEndPixelsAndAStampAsWideAsThePen_data();
    void linesCoverBothEndPixelsAndAStampAsWideAsThePen();
    void aSlantedThinLineHasOnePixelPerColumn();
    void patternedStylesLeaveGapsAndTransparentDrawsNothing_data();
    void patternedStylesLeaveGapsAndTransparentDrawsNothing();
    void aThinCircleIsAClosedRingAtItsRadius();
    void aWideCircleIsARingAsWideAsThePen();
    void tinyCirclesAreDots();
    void shapesFarOutsideTheImageAreClippedQuickly();
    void aCircleDrawnAgainAfterOthersIsTheSame();
};

void RasterTest::linesCoverBothEndPixelsAndAStampAsWideAsThePen_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<int>("width");
    QTest::addColumn<QRect>("covered");
    QTest::newRow("thin, level, on a half row") << QPointF(10, 20.5) << QPointF(15, 20.5) << 1 << QRect(10, 20, 6, 1);
    QTest::newRow("thin, backwards") << QPointF(15.9, 20) << QPointF(10, 20) << 1 << QRect(10, 20, 6, 1);
    QTest::newRow("thin, upright") << QPointF(30, 70) << QPointF(30, 10) << 1 << QRect(30, 10, 1, 61);
    QTest::newRow("a single point") << QPointF(5.2, 5.7) << QPointF(5.2, 5.7) << 1 << QRect(5, 5, 1, 1);
    QTest::newRow("two wide") << QPointF(10, 20) << QPointF(15, 20) << 2 << QRect(10, 20, 7, 2);
    QTest::newRow("three wide") << QPointF(10, 20) << QPointF(15, 20) << 3 << QRect(9, 19, 8, 3);
}

void RasterTest::linesCoverBothEndPixelsAndAStampAsWideAsThePen()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(int, width);
    QFETCH(QRect, covered);
    QImage image = blank();
    const QRect touched = rt::raster::line(image, from, to, Pen { width, 0, ink });
    QCOMPARE(inkedRect(image), covered);
    QCOMPARE(count(image), covered.width() * covered.height()); // solid, no holes
    QCOMPARE(touched, covered);
}

void RasterTest::aSlantedThinLineHasOnePixelPerColumn()
{
    QImage image = blank();
    rt::raster::line(image, QPointF(0, 0), QPointF(60, 20), Pen { 1, 0, ink });
    for (int x = 0; x <= 60; ++x) {
        int inColumn = 0;
        for (int y = 0; y < image.height(); ++y)
            inColumn += inked(image, x, y);
        QVERIFY2(inColumn == 1, qPrintable(QString("column %1").arg(x)));
    }
    QVERIFY(inked(image, 0, 0) && inked(image, 60, 20));
}

void RasterTest::patternedStylesLeaveGapsAndTransparentDrawsNothing_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("inkedOf60");
    QTest::newRow("solid") << 0 << 60;
    QTest::newRow("dash: 6 on, 2 off") << 1 << 46; // seven whole dashes and a part
    QTest::newRow("dot: 1 on, 2 off") << 2 << 20;
    QTest::newRow("transparent") << 5 << 0;
    QTest::newRow("inside solid") << 6 << 60;
}

void RasterTest::patternedStylesLeaveGapsAndTransparentDrawsNothing()
{
    QFETCH(int, style);
    QFETCH(int, inkedOf60);
    QImage image = blank();
    rt::raster::line(image, QPointF(20, 40), QPointF(79, 40), Pen { 1, static_cast<std::int16_t>(style), ink });
    QCOMPARE(count(image), inkedOf60);
    if (inkedOf60 > 0)
        QVERIFY(inked(image, 20, 40)); // every pattern starts with ink
}

void RasterTest::aThinCircleIsAClosedRingAtItsRadius()
{
    QImage image = blank();
    rt::raster::circle(image, QPointF(50.5, 40.5), 30, Pen { 1, 0, ink });
    QCOMPARE(inkedRect(image), QRect(20, 10, 61, 61));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!inked(image, x, y))
                continue;
            const double d = std::hypot(x + 0.5 - 50.5, y + 0.5 - 40.5);
            QVERIFY2(std::abs(d - 30) <= 0.75, qPrintable(QString("(%1, %2) at %3").arg(x).arg(y).arg(d)));
            // Closed: every ring pixel has at least two ring pixels among its
            // eight neighbours.
            int neighbours = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    neighbours += (dx || dy) && inked(image, x + dx, y + dy);
            QVERIFY2(neighbours >= 2, qPrintable(QString("(%1, %2)").arg(x).arg(y)));
        }
    }
    QVERIFY(!inked(image, 50, 40)); // hollow
}

void RasterTest::aWideCircleIsARingAsWideAsThePen()
{
    QImage image = blank();
    rt::raster::circle(image, QPointF(50, 40), 20, Pen { 2, 0, ink });
    // Along the level radius through the centre: two pixels of ink each side.
    QVERIFY(inked(image, 69, 39) && inked(image, 70, 39) && !inked(image, 68, 39) && !inked(image, 71, 39));
    QVERIFY(inked(image, 29, 39) && inked(image, 30, 39) && !inked(image, 28, 39) && !inked(image, 31, 39));
    QVERIFY(!inked(image, 50, 40));
}

void RasterTest::tinyCirclesAreDots()
{
    QImage image = blank();
    const QRect touched = rt::raster::circle(image, QPointF(40, 30.5), 1, Pen { 2, 0, ink });
    QCOMPARE(touched, inkedRect(image));
    QVERIFY(touched.width() <= 5 && touched.height() <= 5); // ink reaches 2 pixels from the centre
    QVERIFY(touched.contains(40, 30));
    QVERIFY(count(image) >= 8);
}

void RasterTest::shapesFarOutsideTheImageAreClippedQuickly()
{
    QImage image = blank();
    QElapsedTimer timer;
    timer.start();
    rt::raster::line(image, QPointF(-1e9, 10), QPointF(1e9, 10), Pen { 2, 0, ink });
    rt::raster::circle(image, QPointF(-5e6, 40), 5e6 + 50, Pen { 1, 0, ink }); // its rim crosses column 49 or 50
    QCOMPARE(rt::raster::line(image, QPointF(-500, -500), QPointF(-400, -400), Pen { 1, 0, ink }), QRect());
    QVERIFY(timer.elapsed() < 1000);
    QVERIFY(inked(image, 0, 10) && inked(image, 99, 10));
    QVERIFY(inked(image, 49, 40) || inked(image, 50, 40));
}

void RasterTest::aCircleDrawnAgainAfterOthersIsTheSame()
{
    QImage first = blank();
    rt::raster::circle(first, QPointF(50, 40.5), 25, Pen { 2, 0, ink });
    QImage again = blank();
    for (int i = 0; i < 20; ++i) // more circles than are remembered
        rt::raster::circle(again, QPointF(10 + i, 10), 3 + i % 3, Pen { 1, 0, 0xFFFF0000 });
    again.fill(background);
    rt::raster::circle(again, QPointF(50, 40.5), 25, Pen { 2, 0, ink });
    QCOMPARE(again, first);
}

QTEST_GUILESS_MAIN(RasterTest)
#include "raster_test.moc"
