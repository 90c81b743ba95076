// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The pixels that lines and circles cover.

#include "support.h"

#include "core/drawing/raster.h"
#include "reference_raster.h"
#include "replay.h"
#include "core/drawing/picture.h"
#include "core/forms/canvas.h"

#include <QElapsedTimer>
#include <QTest>

#include <QSet>

#include <array>
#include <climits>
#include <cmath>
#include <limits>

using rt::raster::Pen;

namespace {

constexpr QRgb background = 0xFFC0C0C0;
constexpr QRgb ink = 0xFF000000;

rt::Image blank() { return rt::Image::rgb32(100, 80, background); }

// The same, 8 bits a pixel, the background the one colour in its table.
rt::Image blankIndexed() { return rt::Image(100, 80, background); }

bool inked(const rt::Image& image, int x, int y) { return image.pixel(x, y) == ink; }

int count(const rt::Image& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += inked(image, x, y);
    return n;
}

QRect inkedRect(const rt::Image& image)
{
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (inked(image, x, y))
                r |= QRect(x, y, 1, 1);
    return r;
}

QRect line(rt::Image& image, QPointF from, QPointF to, const Pen& pen)
{
    return test::toQRect(rt::raster::line(image, { from.x(), from.y() }, { to.x(), to.y() }, pen));
}

QRect circle(rt::Image& image, QPointF centre, double radius, const Pen& pen)
{
    return test::toQRect(rt::raster::circle(image, { centre.x(), centre.y() }, radius, pen));
}

QImage::Format formatOf(const rt::Image& image) { return test::toQImage(image).format(); }

QList<QRgb> colourTable(const rt::Image& image)
{
    return QList<QRgb>(image.colourTable().begin(), image.colourTable().end());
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

    void aNearlyUprightLineFromFarAwayInksItsColumnAtWidth13();
    void anUprightLineBetweenFarEndsInksEveryRow();
    void anEndInsideKeepsItsPixelAndALineToItHowFarTheOtherEnd_data();
    void anEndInsideKeepsItsPixelAndALineToItHowFarTheOtherEnd();
    void aFarLineDrawsThePixelsOfTheSameLineDrawnNear_data();
    void aFarLineDrawsThePixelsOfTheSameLineDrawnNear();
    void aFarEndTipsAPixelCentreThatALineWouldHitExactlyToOneSide();
    void aHugeCircleDrawsItsRimWhereExactArithmeticPutsIt_data();
    void aHugeCircleDrawsItsRimWhereExactArithmeticPutsIt();
    void hugeAndNonsensicalPenWidthsAreDrawnAsTheWidestPenOrThinnest();
    void shapesWithTheLargestFloatsAreSafeAndQuick();

    void aShapeInAnIndexedImageHasTheColoursOfTheSameShapeInAnRgb32One_data();
    void aShapeInAnIndexedImageHasTheColoursOfTheSameShapeInAnRgb32One();
    void anIndexedImageTurnsInto32BitsAtIts257thColourWithEveryPixelKept();

    void aWholeRunIsThePixelsOfTheStampingRasteriserAtRatios1To3();
    void resamplingRepeatsAndLeavesOutThePixelsQtsFastScalingDoes();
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
    // Two rows above the image, running past both sides: the lowest row of
    // the round 5-wide stamp is all that shows.
    QTest::newRow("five wide, just above the image") << QPointF(-50, -2) << QPointF(150, -2) << 5 << QRect(0, 0, 100, 1);
}

void RasterTest::linesCoverBothEndPixelsAndAStampAsWideAsThePen()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(int, width);
    QFETCH(QRect, covered);
    rt::Image image = blank();
    const QRect touched = line(image, from, to, Pen { width, rt::StyleSolid, ink });
    QCOMPARE(inkedRect(image), covered);
    QCOMPARE(count(image), covered.width() * covered.height()); // solid, no holes
    QCOMPARE(touched, covered);
}

void RasterTest::aSlantedThinLineHasOnePixelPerColumn()
{
    rt::Image image = blank();
    line(image, QPointF(0, 0), QPointF(60, 20), Pen { 1, rt::StyleSolid, ink });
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
    QTest::newRow("solid") << int(rt::StyleSolid) << 60;
    QTest::newRow("dash: 6 on, 2 off") << int(rt::StyleDash) << 46; // seven whole dashes and a part
    QTest::newRow("dot: 1 on, 2 off") << int(rt::StyleDot) << 20;
    QTest::newRow("transparent") << int(rt::StyleTransparent) << 0;
    QTest::newRow("inside solid") << int(rt::StyleInsideSolid) << 60;
}

void RasterTest::patternedStylesLeaveGapsAndTransparentDrawsNothing()
{
    QFETCH(int, style);
    QFETCH(int, inkedOf60);
    rt::Image image = blank();
    line(image, QPointF(20, 40), QPointF(79, 40), Pen { 1, static_cast<std::int16_t>(style), ink });
    QCOMPARE(count(image), inkedOf60);
    if (inkedOf60 > 0)
        QVERIFY(inked(image, 20, 40)); // every pattern starts with ink
}

void RasterTest::aThinCircleIsAClosedRingAtItsRadius()
{
    rt::Image image = blank();
    circle(image, QPointF(50.5, 40.5), 30, Pen { 1, rt::StyleSolid, ink });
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
    rt::Image image = blank();
    circle(image, QPointF(50, 40), 20, Pen { 2, rt::StyleSolid, ink });
    // Along the level radius through the centre: two pixels of ink each side.
    QVERIFY(inked(image, 69, 39) && inked(image, 70, 39) && !inked(image, 68, 39) && !inked(image, 71, 39));
    QVERIFY(inked(image, 29, 39) && inked(image, 30, 39) && !inked(image, 28, 39) && !inked(image, 31, 39));
    QVERIFY(!inked(image, 50, 40));
}

void RasterTest::tinyCirclesAreDots()
{
    rt::Image image = blank();
    const QRect touched = circle(image, QPointF(40, 30.5), 1, Pen { 2, rt::StyleSolid, ink });
    QCOMPARE(touched, inkedRect(image));
    QVERIFY(touched.width() <= 5 && touched.height() <= 5); // ink reaches 2 pixels from the centre
    QVERIFY(touched.contains(40, 30));
    QVERIFY(count(image) >= 8);
}

void RasterTest::shapesFarOutsideTheImageAreClippedQuickly()
{
    rt::Image image = blank();
    QElapsedTimer timer;
    timer.start();
    line(image, QPointF(-1e9, 10), QPointF(1e9, 10), Pen { 2, rt::StyleSolid, ink });
    circle(image, QPointF(-5e6, 40), 5e6 + 50, Pen { 1, rt::StyleSolid, ink }); // its rim crosses column 49 or 50
    QCOMPARE(line(image, QPointF(-500, -500), QPointF(-400, -400), Pen { 1, rt::StyleSolid, ink }), QRect());
    QVERIFY(timer.elapsed() < 1000);
    QVERIFY(inked(image, 0, 10) && inked(image, 99, 10));
    QVERIFY(inked(image, 49, 40) || inked(image, 50, 40));
}

void RasterTest::aCircleDrawnAgainAfterOthersIsTheSame()
{
    rt::Image first = blank();
    circle(first, QPointF(50, 40.5), 25, Pen { 2, rt::StyleSolid, ink });
    rt::Image again = blank();
    for (int i = 0; i < 20; ++i) // more circles than are remembered
        circle(again, QPointF(10 + i, 10), 3 + i % 3, Pen { 1, rt::StyleSolid, 0xFFFF0000 });
    again = blank();
    circle(again, QPointF(50, 40.5), 25, Pen { 2, rt::StyleSolid, ink });
    QCOMPARE(test::toQImage(again), test::toQImage(first));
}

// Far coordinates: a float reaches 3.4e38, where a double's step is about
// 4e22 pixels, so these lines and circles are only right if the rasteriser
// decides each pixel exactly.

void RasterTest::aNearlyUprightLineFromFarAwayInksItsColumnAtWidth13()
{
    rt::Image image = blank();
    line(image, QPointF(5.6e-40f, 3.85e37f), QPointF(9.4e-38f, -2.0e38f), Pen { 13, rt::StyleSolid, ink });
    // The line runs inside column 0; the round stamp reaches 6 pixels on.
    QCOMPARE(inkedRect(image), QRect(0, 0, 7, 80));
    QCOMPARE(count(image), 7 * 80);
}

void RasterTest::anUprightLineBetweenFarEndsInksEveryRow()
{
    rt::Image image = blank();
    const QRect touched = line(image, QPointF(50.5, -1e19), QPointF(50.5, 1e19), Pen { 1, rt::StyleSolid, ink });
    QCOMPARE(inkedRect(image), QRect(50, 0, 1, 80));
    QCOMPARE(count(image), 80);
    QCOMPARE(touched, QRect(50, 0, 1, 80));
}

void RasterTest::anEndInsideKeepsItsPixelAndALineToItHowFarTheOtherEnd_data()
{
    QTest::addColumn<QPointF>("far");
    QTest::newRow("1e17 to the right") << QPointF(1e17, 3e16);
    QTest::newRow("1e30 up and left") << QPointF(-1e30, -7e29);
    QTest::newRow("1e30 straight down") << QPointF(10.25, 1e30);
    QTest::newRow("largest floats") << QPointF(3.4e38, -3.4e38);
    QTest::newRow("smallest floats beside largest") << QPointF(1.4e-45, 3.4e38);
}

void RasterTest::anEndInsideKeepsItsPixelAndALineToItHowFarTheOtherEnd()
{
    QFETCH(QPointF, far);
    for (bool backwards : { false, true }) {
        rt::Image image = blank();
        const QPointF inside(10.25, 20.75);
        if (backwards)
            line(image, far, inside, Pen { 1, rt::StyleSolid, ink });
        else
            line(image, inside, far, Pen { 1, rt::StyleSolid, ink });
        QVERIFY(inked(image, 10, 20));
        // From the end pixel a path of ink, one pixel a step, leaves the image.
        QPoint at(10, 20);
        QSet<QPoint> seen { at };
        int steps = 0;
        while (test::toQRect(image.rect()).contains(at)) {
            QPoint next(-1, -1);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const QPoint p = at + QPoint(dx, dy);
                    if (!seen.contains(p) && (!test::toQRect(image.rect()).contains(p) || inked(image, p.x(), p.y())))
                        next = test::toQRect(image.rect()).contains(p) || next == QPoint(-1, -1) ? p : next;
                }
            QVERIFY2(next != QPoint(-1, -1), qPrintable(QString("the ink stops at (%1, %2)").arg(at.x()).arg(at.y())));
            seen.insert(next);
            at = next;
            ++steps;
        }
        QCOMPARE(count(image), steps); // nothing but the path
    }
}

void RasterTest::aFarLineDrawsThePixelsOfTheSameLineDrawnNear_data()
{
    // Each far segment lies on the same straight line as the near one, its
    // ends exactly where the near one's direction carries them.
    QTest::addColumn<QPointF>("nearFrom");
    QTest::addColumn<QPointF>("nearTo");
    QTest::addColumn<QPointF>("farFrom");
    QTest::addColumn<QPointF>("farTo");
    QTest::addColumn<int>("width");
    const double k = std::ldexp(1.0, 100);
    // Half a step, where the line passes exactly between two pixel rows, and
    // exact arithmetic alone tells which side it is on.
    QTest::newRow("from the corner, 2^100 away")
        << QPointF(0, 0) << QPointF(192, 128) << QPointF(0, 0) << QPointF(3 * k, 2 * k) << 1;
    QTest::newRow("both ends 2^100 away")
        << QPointF(-300, -200) << QPointF(300, 200) << QPointF(-3 * k, -2 * k) << QPointF(3 * k, 2 * k) << 1;
    QTest::newRow("steep, both ends far, wide pen")
        << QPointF(-200, -300) << QPointF(200, 300) << QPointF(-2 * k, -3 * k) << QPointF(2 * k, 3 * k) << 3;
    const double m = std::ldexp(1.0, 48);
    QTest::newRow("from inside, 2^48 away")
        << QPointF(10.25, 60.5) << QPointF(10.25 + 3 * 64, 60.5 - 2 * 64) << QPointF(10.25, 60.5)
        << QPointF(10.25 + 3 * m, 60.5 - 2 * m) << 2;
}

void RasterTest::aFarLineDrawsThePixelsOfTheSameLineDrawnNear()
{
    QFETCH(QPointF, nearFrom);
    QFETCH(QPointF, nearTo);
    QFETCH(QPointF, farFrom);
    QFETCH(QPointF, farTo);
    QFETCH(int, width);
    rt::Image nearImage = blank(), farImage = blank();
    line(nearImage, nearFrom, nearTo, Pen { width, rt::StyleSolid, ink });
    line(farImage, farFrom, farTo, Pen { width, rt::StyleSolid, ink });
    QVERIFY(count(nearImage) > 50);
    QCOMPARE(test::toQImage(farImage), test::toQImage(nearImage));
}

void RasterTest::aFarEndTipsAPixelCentreThatALineWouldHitExactlyToOneSide()
{
    // From (0.5, 0.5) to (2^100, 2^99) the slope is a hair under one half:
    // at the middle of every odd column the line passes just below a pixel
    // corner, where a slope of exactly one half would meet it. Only exact
    // arithmetic sees the hair, 2^-102 of a pixel.
    rt::Image image = blank();
    line(image, QPointF(0.5, 0.5), QPointF(std::ldexp(1.0, 100), std::ldexp(1.0, 99)), Pen { 1, rt::StyleSolid, ink });
    for (int x = 0; x < image.width(); ++x)
        QVERIFY2(inked(image, x, x / 2), qPrintable(QString("column %1").arg(x)));
    QCOMPARE(count(image), image.width());
}

void RasterTest::aHugeCircleDrawsItsRimWhereExactArithmeticPutsIt_data()
{
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<double>("radius");
    QTest::addColumn<int>("width");
    QTest::addColumn<QRect>("covered");
    // Its lowest point at y = 40.25: the pixel centres within half a pixel
    // of the rim are those of row 40, bent by less than 1e-12 over the image.
    const double k = std::ldexp(1.0, 50);
    QTest::newRow("2^50 above, its bottom across the image")
        << QPointF(50.5, -k) << k + 40.25 << 1 << QRect(0, 40, 100, 1);
    // The rim at x = 0 exactly, the pen 5 wide: the centres of columns 0
    // and 1 lie 0.5 and 1.5 and a little more from it, those of column 2 a
    // little more than 2.5, just outside.
    QTest::newRow("1e30 to the left, its rim on the left edge")
        << QPointF(-1e30, 40) << 1e30 << 5 << QRect(0, 0, 2, 80);
    QTest::newRow("3e38 across, all outside") << QPointF(50, 40) << 3e38 << 1 << QRect();
    QTest::newRow("far away and small") << QPointF(3e38, -3e38) << 10.0 << 1 << QRect();
}

void RasterTest::aHugeCircleDrawsItsRimWhereExactArithmeticPutsIt()
{
    QFETCH(QPointF, centre);
    QFETCH(double, radius);
    QFETCH(int, width);
    QFETCH(QRect, covered);
    rt::Image image = blank();
    const QRect touched = circle(image, centre, radius, Pen { width, rt::StyleSolid, ink });
    QCOMPARE(inkedRect(image), covered);
    QCOMPARE(count(image), covered.width() * covered.height());
    QCOMPARE(touched, covered);
}

void RasterTest::hugeAndNonsensicalPenWidthsAreDrawnAsTheWidestPenOrThinnest()
{
    rt::Image widest = blank(), huge = blank(), thinnest = blank(), negative = blank();
    line(widest, QPointF(20, 40), QPointF(80, 40), Pen { 16, rt::StyleSolid, ink });
    line(huge, QPointF(20, 40), QPointF(80, 40), Pen { 32767, rt::StyleSolid, ink });
    line(thinnest, QPointF(20, 40), QPointF(80, 40), Pen { 1, rt::StyleSolid, ink });
    line(negative, QPointF(20, 40), QPointF(80, 40), Pen { INT_MIN, rt::StyleSolid, ink });
    QCOMPARE(test::toQImage(huge), test::toQImage(widest));
    QCOMPARE(test::toQImage(negative), test::toQImage(thinnest));
    rt::Image wideCircle = blank(), hugeCircle = blank();
    circle(wideCircle, QPointF(50, 40), 20, Pen { 16, rt::StyleDash, ink });
    circle(hugeCircle, QPointF(50, 40), 20, Pen { INT_MAX, rt::StyleDash, ink });
    QCOMPARE(test::toQImage(hugeCircle), test::toQImage(wideCircle));
}

void RasterTest::shapesWithTheLargestFloatsAreSafeAndQuick()
{
    constexpr float big = std::numeric_limits<float>::max(), tiny = std::numeric_limits<float>::denorm_min();
    const float values[] = { -big, -1e19f, -tiny, 0, tiny, 0.5f, 1e17f, big };
    rt::Image image = blank();
    QElapsedTimer timer;
    timer.start();
    for (float a : values)
        for (float b : values)
            for (std::int16_t style : { rt::StyleSolid, rt::StyleDot }) {
                line(image, QPointF(a, b), QPointF(b, -a), Pen { 16, style, ink });
                circle(image, QPointF(a, 40), b, Pen { 16, style, ink });
                circle(image, QPointF(50, b), a, Pen { 2, style, ink });
            }
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
}

// Lines and circles in an Indexed8 image: the same pixels in the same
// colours as in an RGB32 one, with a table of the colours drawn.

void RasterTest::aShapeInAnIndexedImageHasTheColoursOfTheSameShapeInAnRgb32One_data()
{
    QTest::addColumn<bool>("isCircle");
    QTest::addColumn<QPointF>("from"); // or the centre
    QTest::addColumn<QPointF>("to"); // or the radius, as x
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("style");
    QTest::newRow("thin slanted line") << false << QPointF(3.2, 5.7) << QPointF(90.1, 61.4) << 1 << int(rt::StyleSolid);
    QTest::newRow("dashed line, 5 wide") << false << QPointF(10, 70) << QPointF(85, 12.5) << 5 << int(rt::StyleDash);
    QTest::newRow("dash-dot-dot upright line, 3 wide") << false << QPointF(40.5, 2) << QPointF(40.5, 78) << 3 << int(rt::StyleDashDotDot);
    QTest::newRow("widest line, out past both sides") << false << QPointF(-20, 10) << QPointF(130, 70) << 16 << int(rt::StyleSolid);
    QTest::newRow("thin circle") << true << QPointF(50.5, 40.5) << QPointF(30, 0) << 1 << int(rt::StyleSolid);
    QTest::newRow("dotted circle, 4 wide") << true << QPointF(50, 40) << QPointF(20, 0) << 4 << int(rt::StyleDot);
    QTest::newRow("dash-dot circle cut by a corner") << true << QPointF(95, 5) << QPointF(30, 0) << 3 << int(rt::StyleDashDot);
    QTest::newRow("inside solid circle, 7 wide") << true << QPointF(30, 60) << QPointF(12.5, 0) << 7 << int(rt::StyleInsideSolid);
    QTest::newRow("transparent line") << false << QPointF(0, 0) << QPointF(99, 79) << 1 << int(rt::StyleTransparent);
    QTest::newRow("line wholly outside") << false << QPointF(-500, -500) << QPointF(-400, -40) << 2 << int(rt::StyleSolid);
    QTest::newRow("circle wholly outside") << true << QPointF(300, 40) << QPointF(50, 0) << 1 << int(rt::StyleSolid);
}

void RasterTest::aShapeInAnIndexedImageHasTheColoursOfTheSameShapeInAnRgb32One()
{
    QFETCH(bool, isCircle);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(int, width);
    QFETCH(int, style);
    constexpr QRgb red = 0xFFFF0000, green = 0xFF00FF00;
    rt::Image indexed = blankIndexed(), rgb = blank();
    // A colour in the table already, the shape in a new one, then the shape
    // again, moved, in the colour already there.
    auto draw = [&](rt::Image& image) {
        line(image, QPointF(0, 40), QPointF(99, 45), Pen { 3, rt::StyleSolid, red });
        const Pen pen { width, static_cast<std::int16_t>(style), green };
        QRect touched = isCircle ? circle(image, from, to.x(), pen) : line(image, from, to, pen);
        const QPointF by(7, 3);
        const Pen again { width, static_cast<std::int16_t>(style), red };
        if (isCircle)
            circle(image, from + by, to.x(), again);
        else
            line(image, from + by, to + by, again);
        return touched;
    };
    const QRect touched = draw(indexed);
    QCOMPARE(draw(rgb), touched);
    QCOMPARE(formatOf(indexed), QImage::Format_Indexed8);
    QString difference = test::firstDifference(test::toQImage(indexed), test::toQImage(rgb));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // A shape that draws no pixel adds no colour.
    const QList<QRgb> drawn = touched.isEmpty() ? QList<QRgb> { background, red } : QList<QRgb> { background, red, green };
    QCOMPARE(colourTable(indexed), drawn);
}

void RasterTest::anIndexedImageTurnsInto32BitsAtIts257thColourWithEveryPixelKept()
{
    // 300 shapes in as many colours, over each other, the background the
    // first colour: the 256th shape's is the 257th. Every other colour is
    // given half transparent, which both images show opaque.
    auto colour = [](int i) { return qRgba(0x11, i / 256, i % 256, i % 2 ? 0xFF : 0x80); };
    auto draw = [&](rt::Image& image, int i, QRgb c) {
        if (i % 5 == 0)
            circle(image, QPointF(i % 97, i % 79), 3 + i % 20, Pen { 1 + i % 4, rt::StyleSolid, c });
        else
            line(image, QPointF(i % 97, i % 79), QPointF(i * 7 % 100, i * 13 % 80), Pen { 1 + i % 3, rt::StyleSolid, c });
    };
    rt::Image indexed = blankIndexed(), rgb = blank();
    for (int i = 0; i < 300; ++i) {
        if (i == 255) {
            // The table is full: a colour in it is still drawn in 8 bits.
            QCOMPARE(static_cast<int>(indexed.colourTable().size()), 256);
            draw(indexed, 0, colour(7));
            draw(rgb, 0, colour(7));
            QCOMPARE(formatOf(indexed), QImage::Format_Indexed8);
        }
        draw(indexed, i, colour(i));
        draw(rgb, i, colour(i));
        QCOMPARE(formatOf(indexed), i < 255 ? QImage::Format_Indexed8 : QImage::Format_RGB32);
        const QString difference = test::firstDifference(test::toQImage(indexed), test::toQImage(rgb));
        QVERIFY2(difference.isEmpty(), qPrintable(QString("after shape %1, %2").arg(i).arg(difference)));
    }
}

void RasterTest::aWholeRunIsThePixelsOfTheStampingRasteriserAtRatios1To3()
{
    // The drawing of a press of Start, played back at each ratio as the
    // canvas draws it: lines as runs, and lines stamped pixel by pixel.
    test::Ondaro f;
    f.load();
    f.pressStart();
    QVERIFY(f.errors.empty());
    const std::vector<rt::DrawCall> calls = f.recorder.calls();
    QVERIFY(calls.size() > 30000);
    const rt::Picture& picture = f.form->canvas().picture();
    for (double ratio : { 1.0, 1.5, 2.0, 3.0 }) {
        const rt::PixelRect device = rt::coveringPixels(rt::PixelRect { 0, 0, picture.width(), picture.height() }, ratio);
        rt::Image runs = rt::Image::rgb32(device.width, device.height, background);
        rt::Image stamped = runs;
        test::replay(
            calls, ratio, ink,
            [&](rt::PointF from, rt::PointF to, const Pen& pen) {
                rt::raster::line(runs, from, to, pen);
                reference::line(stamped, from, to, pen);
            },
            [&](rt::PointF centre, double radius, const Pen& pen) {
                rt::raster::circle(runs, centre, radius, pen);
                rt::raster::circle(stamped, centre, radius, pen);
            });
        const QString difference = test::firstDifference(test::toQImage(runs), test::toQImage(stamped));
        QVERIFY2(difference.isEmpty(), qPrintable(QString("at ratio %1, %2").arg(ratio).arg(difference)));
    }
}

void RasterTest::resamplingRepeatsAndLeavesOutThePixelsQtsFastScalingDoes()
{
    // Every pixel a colour of its own, so that any other pick shows.
    auto compare = [](int width, int height, int toWidth, int toHeight) {
        rt::Image image = rt::Image::rgb32(width, height, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.rgbRow(y)[x] = 0xFF000000u | static_cast<rt::Color>(x) << 12 | static_cast<rt::Color>(y);
        const QImage expected = test::toQImage(image).scaled(toWidth, toHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        return test::firstDifference(test::toQImage(rt::resampled(image, toWidth, toHeight)), expected);
    };
    // Each size to each other along either axis...
    for (int from = 1; from <= 40; ++from)
        for (int to = 1; to <= 100; ++to) {
            for (const auto& [w, h, tw, th] : { std::array { from, 3, to, 3 }, std::array { 3, from, 3, to } }) {
                const QString difference = compare(w, h, tw, th);
                QVERIFY2(difference.isEmpty(), qPrintable(QString("%1 x %2 to %3 x %4: %5").arg(w).arg(h).arg(tw).arg(th).arg(difference)));
            }
        }
    // ...and a window's picture between the ratios of common screens.
    const double ratios[] = { 0.5, 0.75, 1, 1.25, 1.5, 1.75, 2, 2.25, 2.5, 3, 4 };
    for (double from : ratios)
        for (double to : ratios) {
            const rt::PixelRect a = rt::coveringPixels(rt::PixelRect { 0, 0, 260, 120 }, from);
            const rt::PixelRect b = rt::coveringPixels(rt::PixelRect { 0, 0, 260, 120 }, to);
            const QString difference = compare(a.width, a.height, b.width, b.height);
            QVERIFY2(difference.isEmpty(), qPrintable(QString("ratio %1 to %2: %3").arg(from).arg(to).arg(difference)));
        }
}

QTEST_MAIN(RasterTest)
#include "raster_test.moc"
