// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The canvas on a scaled screen: the picture is drawn in device pixels, r
// times as many each way at a device pixel ratio of r. The test runs once
// for each QT_SCALE_FACTOR that CTest gives it, and works out what it expects
// from the ratio it finds.

#include "support.h"

#include "core/forms/canvas.h"
#include "core/forms/dispatcher.h"
#include "desktop/form_window.h"

#include <QApplication>
#include <QTest>

#include <cmath>
#include <set>
#include <vector>

namespace {

// Pen-coloured: the window's default text colour is black here.
bool dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 100; }

int deviceWidth(double ratio, int width) { return std::max(1, static_cast<int>(std::lround(width * ratio))); }

// A window of the runtime's own showing a canvas, as a form's does, with a
// picture in a few colours; in 32 bits a pixel if `wide`, turned so by 256
// dots of other colours that are then painted over with the background.
// A form of the runtime's own with no controls, showing a picture in a few
// colours; in 32 bits a pixel if `wide`, turned so by 256 dots of other
// colours that are then painted over with the background.
constexpr rt::FormLayout shownLayout { "frmShown", "Shown", 260 * rt::TwipsPerPixel, 120 * rt::TwipsPerPixel, 0xC0C0C0,
    {}, {} };

struct Shown {
    explicit Shown(bool wide)
    {
        form.setForeColor(rt::RGB(0, 0, 0));
        canvas.ScaleMode(rt::ScalePixels);
        if (wide)
            for (int i = 0; i < 256; ++i)
                canvas.Line(i, 0, i, 0, rt::RGB(i, 1, 2));
        canvas.DrawWidth(16);
        canvas.Line(-50, 2, 310, 2, rt::RGB(192, 192, 192));
        canvas.DrawWidth(1);
        canvas.Line(3, 5, 250, 110, rt::RGB(255, 0, 0));
        canvas.DrawStyle(rt::StyleDot);
        canvas.Line(250, 8, 10, 100.5f, rt::RGB(0, 0, 255));
        canvas.DrawStyle(rt::StyleSolid);
        canvas.DrawWidth(3);
        canvas.Circle(130.5f, 60, 45, rt::RGB(0, 128, 0));
        canvas.Circle(40, 90, 25.25f, rt::RGB(255, 0, 0));
        canvas.DrawWidth(1);
        canvas.Line(0, 119, 259, 119, rt::RGB(255, 255, 0));
    }

    // What the window shows of `region`, over magenta.
    QImage painted(const QRegion& region)
    {
        const double ratio = widget.devicePixelRatioF();
        QImage shown(test::coveringPixels(widget.rect(), ratio).size(), QImage::Format_RGB32);
        shown.setDevicePixelRatio(ratio);
        shown.fill(Qt::magenta);
        widget.render(&shown, region.boundingRect().topLeft(), region); // where it is in the window
        return shown;
    }

    rt::DesktopFace face;
    rt::Dispatcher dispatcher { face };
    rt::Form form { shownLayout, dispatcher };
    rt::Canvas& canvas = form.canvas();
    QWidget& widget = *rt::windowOf(form);
};

} // namespace

class ScaleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void theCanvasHoldsRTimesThePixelsEachWay();
    void aCircleOfRadius80IsDrawnAtRadius80rWithAWholeDevicePen();
    void aLineOfWidthOneIsAWholeNumberOfDevicePixelsNearR();
    void theDottedLineKeepsItsPatternScaledWithThePen();
    void onAScreenOfAnotherRatioThePictureStaysAndNewShapesUseIt();
    void anEightBitCanvasIsPaintedWithThePixelsOfA32BitOne_data();
    void anEightBitCanvasIsPaintedWithThePixelsOfA32BitOne();
    void anotherRatioResamplesThePictureInEitherFormatAsBefore_data();
    void anotherRatioResamplesThePictureInEitherFormatAsBefore();
    void aRunLeavesThePixelsItAlwaysHasAtRatiosOneAndTwo();

private:
    double ratio_ = 1;
    QImage picture_; // after one whole run
};

void ScaleTest::initTestCase()
{
    test::Ondaro f;
    f.load();
    QVERIFY(QTest::qWaitForWindowExposed(rt::windowOf(*f.form)));
    ratio_ = rt::windowOf(*f.form)->devicePixelRatioF();
    qInfo("device pixel ratio %g", ratio_);
    f.pressStart();
    QVERIFY(f.errors.empty());
    picture_ = f.canvas();
}

void ScaleTest::theCanvasHoldsRTimesThePixelsEachWay()
{
    QCOMPARE(picture_.devicePixelRatio(), ratio_);
    QCOMPARE(picture_.size(), QSize(static_cast<int>(std::ceil(781 * ratio_)), static_cast<int>(std::ceil(573 * ratio_))));
}

void ScaleTest::aCircleOfRadius80IsDrawnAtRadius80rWithAWholeDevicePen()
{
    // The bottom of the complex circle, (125, 200.5) with radius 80, drawn
    // last with pen width 1: in the column through its centre the ring is
    // the pixels whose centres lie within half the device pen of 80r.
    const double cx = 125 * ratio_, cy = 200.5 * ratio_, radius = 80 * ratio_;
    const double half = deviceWidth(ratio_, 1) / 2.0;
    const int column = static_cast<int>(std::floor(cx));
    const double dx = column + 0.5 - cx;
    std::set<int> expected, seen;
    for (int y = static_cast<int>(cy + radius - 10); y <= static_cast<int>(cy + radius + 10); ++y) {
        const double d = std::hypot(dx, y + 0.5 - cy);
        if (std::abs(d - radius) <= half)
            expected.insert(y);
        if (dark(picture_, column, y))
            seen.insert(y);
    }
    QCOMPARE(static_cast<int>(expected.size()), deviceWidth(ratio_, 1));
    QCOMPARE(seen, expected);
}

void ScaleTest::aLineOfWidthOneIsAWholeNumberOfDevicePixelsNearR()
{
    // The time axis, at y = 200.5 from x = 450 to 750, crossed by nothing at
    // x = 600.
    const int column = static_cast<int>(600 * ratio_);
    std::vector<int> rows;
    for (int y = static_cast<int>(190 * ratio_); y < static_cast<int>(210 * ratio_); ++y)
        if (dark(picture_, column, y))
            rows.push_back(y);
    QCOMPARE(static_cast<int>(rows.size()), deviceWidth(ratio_, 1));
    QCOMPARE(rows.back() - rows.front() + 1, deviceWidth(ratio_, 1)); // one solid band
}

void ScaleTest::theDottedLineKeepsItsPatternScaledWithThePen()
{
    // The level closing line at y = 149.29, over the grey band between the
    // vector circle and the sine graph's axis: dots as long as the pen is
    // wide, gaps twice that, all alike.
    const int pen = deviceWidth(ratio_, 1);
    const int row = static_cast<int>(std::floor(149.294 * ratio_));
    std::vector<std::pair<bool, int>> runs; // ink or not, length
    for (int x = static_cast<int>(390 * ratio_); x < static_cast<int>(470 * ratio_); ++x) {
        const bool ink = dark(picture_, x, row);
        if (runs.empty() || runs.back().first != ink)
            runs.push_back({ ink, 0 });
        ++runs.back().second;
    }
    QVERIFY2(runs.size() > 10, qPrintable(QString::number(runs.size())));
    // The first and last runs may be cut by the ends of the range.
    for (std::size_t i = 1; i + 1 < runs.size(); ++i)
        QCOMPARE(runs[i].second, runs[i].first ? pen : 2 * pen);
}

void ScaleTest::onAScreenOfAnotherRatioThePictureStaysAndNewShapesUseIt()
{
    // The window moved to a screen of twice the ratio: what was drawn is
    // kept, resampled, and what is drawn next is drawn at the new ratio.
    test::Ondaro f;
    f.load();
    rt::Canvas& canvas = f.form->canvas();
    f.form->ScaleMode(rt::ScalePixels);
    f.form->Line(100, 300, 300, 300, rt::RGB(255, 0, 0));
    const double twice = 2 * ratio_;
    canvas.setDevicePixelRatio(twice);
    QCOMPARE(test::image(canvas).size(), QSize(static_cast<int>(std::ceil(781 * twice)), static_cast<int>(std::ceil(573 * twice))));
    QCOMPARE(test::image(canvas).devicePixelRatio(), twice);
    QCOMPARE(test::image(canvas).pixelColor(static_cast<int>(200 * twice), static_cast<int>(300.5 * twice)), QColor(255, 0, 0));
    f.form->Line(100, 400, 300, 400, rt::RGB(0, 0, 255));
    int rows = 0;
    for (int y = static_cast<int>(395 * twice); y < static_cast<int>(405 * twice); ++y)
        rows += test::image(canvas).pixelColor(static_cast<int>(200 * twice), y) == QColor(0, 0, 255);
    QCOMPARE(rows, deviceWidth(twice, 1));
}

void ScaleTest::anEightBitCanvasIsPaintedWithThePixelsOfA32BitOne_data()
{
    QTest::addColumn<QRegion>("region");
    QTest::newRow("the whole window") << QRegion(0, 0, 260, 120);
    QTest::newRow("a rectangle away from the corner, taller than a band") << QRegion(37, 21, 150, 90);
    QTest::newRow("two rectangles") << (QRegion(3, 5, 40, 30) + QRegion(100, 60, 150, 55));
    QTest::newRow("one pixel") << QRegion(130, 15, 1, 1);
}

void ScaleTest::anEightBitCanvasIsPaintedWithThePixelsOfA32BitOne()
{
    QFETCH(QRegion, region);
    Shown narrow(false), wide(true);
    QCOMPARE(test::image(narrow.canvas).format(), QImage::Format_Indexed8);
    QCOMPARE(test::image(wide.canvas).format(), QImage::Format_RGB32);
    const QImage& picture = test::image(narrow.canvas);
    QString difference = test::firstDifference(picture, test::image(wide.canvas));
    QVERIFY2(difference.isEmpty(), qPrintable("the pictures differ " + difference));

    const QImage shown = narrow.painted(region);
    difference = test::firstDifference(shown, wide.painted(region));
    QVERIFY2(difference.isEmpty(), qPrintable("the paints differ " + difference));
    // And they show the picture: each device pixel wholly inside the region
    // has its colour, and none wholly outside it is painted.
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRect logical = test::coveringPixels(QRect(x, y, 1, 1), 1 / ratio_);
            if (logical.width() == 1 && logical.height() == 1 && region.contains(logical.topLeft()))
                QVERIFY2(shown.pixel(x, y) == picture.pixel(x, y), qPrintable(QString("at (%1, %2)").arg(x).arg(y)));
            else if (!region.intersects(logical))
                QVERIFY2(shown.pixel(x, y) == qRgb(255, 0, 255), qPrintable(QString("at (%1, %2)").arg(x).arg(y)));
        }
    }
}

void ScaleTest::anotherRatioResamplesThePictureInEitherFormatAsBefore_data()
{
    QTest::addColumn<bool>("wide");
    QTest::newRow("8 bits a pixel") << false;
    QTest::newRow("32 bits a pixel") << true;
}

void ScaleTest::anotherRatioResamplesThePictureInEitherFormatAsBefore()
{
    // Each pixel repeated or left out, in the picture's own format and, in
    // 8 bits, with its own colour table.
    QFETCH(bool, wide);
    Shown f(wide);
    rt::Canvas& canvas = f.canvas;
    const QImage::Format format = test::image(canvas).format();
    const QList<QRgb> table = test::image(canvas).colorTable();
    for (double ratio : { 2 * ratio_, ratio_ / 2, ratio_ }) {
        const QImage before = test::image(canvas);
        const QSize size = test::coveringPixels(QRect(0, 0, 260, 120), ratio).size();
        const QImage expected = before.convertToFormat(QImage::Format_RGB32)
                                    .scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        canvas.setDevicePixelRatio(ratio);
        QCOMPARE(test::image(canvas).devicePixelRatio(), ratio);
        QCOMPARE(test::image(canvas).format(), format);
        QCOMPARE(test::image(canvas).colorTable(), table);
        const QString difference = test::firstDifference(test::image(canvas), expected);
        QVERIFY2(difference.isEmpty(), qPrintable(QString("at ratio %1, %2").arg(ratio).arg(difference)));
    }
}

void ScaleTest::aRunLeavesThePixelsItAlwaysHasAtRatiosOneAndTwo()
{
    // The finished picture as the program drew it before its runtime was
    // split into a core and faces, kept in tests/data: the same pixels,
    // to the last one.
    if (ratio_ != 1 && ratio_ != 2)
        QSKIP("pictures are kept for the ratios 1 and 2");
    const QString kept = QFINDTESTDATA(QStringLiteral("data/finished-picture-%1x.png").arg(ratio_));
    const QImage expected(kept);
    QVERIFY2(!expected.isNull(), qPrintable("cannot read " + kept));
    const QString difference = test::firstDifference(picture_, expected);
    QVERIFY2(difference.isEmpty(), qPrintable("the picture differs " + difference));
}

QTEST_MAIN(ScaleTest)
#include "scale_test.moc"
