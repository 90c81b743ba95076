// The canvas on a scaled screen: the picture is drawn in device pixels, r
// times as many each way at a device pixel ratio of r. The test runs once
// for each QT_SCALE_FACTOR that CTest gives it, and works out what it expects
// from the ratio it finds.

#include "support.h"

#include "runtime/canvas.h"

#include <QApplication>
#include <QTest>

#include <cmath>
#include <set>
#include <vector>

namespace {

// Pen-coloured: the window's default text colour is black here.
bool dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 100; }

int deviceWidth(double ratio, int width) { return std::max(1, static_cast<int>(std::lround(width * ratio))); }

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

private:
    double ratio_ = 1;
    QImage picture_; // after one whole run
};

void ScaleTest::initTestCase()
{
    test::Ondaro f;
    f.load();
    QVERIFY(QTest::qWaitForWindowExposed(f.form->widget()));
    ratio_ = f.form->widget()->devicePixelRatioF();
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
    QCOMPARE(canvas.image().size(), QSize(static_cast<int>(std::ceil(781 * twice)), static_cast<int>(std::ceil(573 * twice))));
    QCOMPARE(canvas.image().devicePixelRatio(), twice);
    QCOMPARE(canvas.image().pixelColor(static_cast<int>(200 * twice), static_cast<int>(300.5 * twice)), QColor(255, 0, 0));
    f.form->Line(100, 400, 300, 400, rt::RGB(0, 0, 255));
    int rows = 0;
    for (int y = static_cast<int>(395 * twice); y < static_cast<int>(405 * twice); ++y)
        rows += canvas.image().pixelColor(static_cast<int>(200 * twice), y) == QColor(0, 0, 255);
    QCOMPARE(rows, deviceWidth(twice, 1));
}

QTEST_MAIN(ScaleTest)
#include "scale_test.moc"
