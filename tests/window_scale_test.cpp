// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window at any size: everything in it scaled by one factor, centred,
// the space around it grey, the picture drawn at the screen's ratio times
// the factor, a run going on through a resize, and at its own size the
// window exactly as it opens. The test runs once for each QT_SCALE_FACTOR
// CTest gives it, and works out what it expects from the ratio it finds.
#include "support.h"

#include "app/program.h"
#include "core/forms/canvas.h"
#include "core/forms/window_fit.h"
#include "tests/core/headless_face.h"

#include <QApplication>
#include <QBackingStore>
#include <QPixmap>
#include <QTest>

#include <sys/resource.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>

namespace {

constexpr QRgb grey = 0xFFC0C0C0;

bool dark(QRgb c) { return qGray(c) < 100; }

// The dark pixels' bounds within `r` of `shot`.
QRect darkBounds(const QImage& shot, const QRect& r)
{
    QRect found;
    const QRect in = r & shot.rect();
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            if (dark(shot.pixel(x, y)))
                found |= QRect(x, y, 1, 1);
    return found;
}

QString text(const QRect& r) { return QString("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// The device pixels wholly inside a rectangle of the window.
QRect inner(const QRect& r, double ratio)
{
    const int left = static_cast<int>(std::ceil(r.left() * ratio)), top = static_cast<int>(std::ceil(r.top() * ratio));
    const int right = static_cast<int>(std::floor((r.right() + 1) * ratio)), bottom = static_cast<int>(std::floor((r.bottom() + 1) * ratio));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// The core's own picture after a run at `ratio`, drawn with no toolkit.
QImage corePicture(double ratio)
{
    test::HeadlessFace face;
    face.ratio = ratio;
    rt::Dispatcher dispatcher { face };
    std::unique_ptr<rt::Form> form = ondaro::createFrmOndaro(dispatcher);
    form->load();
    form->click("ComSinusovka");
    return test::toQImage(form->canvas().picture().image());
}

// The picture's pixels in `area` of the form at `ratio` (covering).
QRect pictureRect(const QRect& area, double ratio) { return test::coveringPixels(area, ratio); }

// Areas of the finished picture that no control covers, in pixels of the
// form: about the complex circle, the vector circle, above and below the
// graph's time axis.
const QRect openAreas[] = { { 0, 125, 170, 175 }, { 200, 125, 140, 175 }, { 510, 125, 180, 70 }, { 380, 210, 300, 90 } };

// The captions whose text is checked at each size.
const char* const captions[]
    = { "LabReprezentace", "nComplexNum", "nVector", "nFi", "nSineFunction", "labKlepnuti", "ComSinusovka", "cmdKonec" };

// Bytes of address space the process holds now.
long long addressSpace()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long long kb = 0;
    while (status >> key) {
        if (key == "VmSize:") {
            status >> kb;
            return kb * 1024;
        }
        status.ignore(1 << 20, '\n');
    }
    return -1;
}

} // namespace

class WindowScaleTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        ondaro = std::make_unique<test::Ondaro>();
        ondaro->load();
        window = rt::windowOf(*ondaro->form);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        screen = window->devicePixelRatioF();
    }
    void cleanup() { ondaro.reset(); }

    void atItsOwnSizeAgainTheWindowIsAsItOpened();
    void everythingScalesByOneFactorCentredOnGrey_data();
    void everythingScalesByOneFactorCentredOnGrey();
    void aRunDrawsTheCoresPictureAtTheFitsRatioAndTheWindowShowsItOneToOne_data();
    void aRunDrawsTheCoresPictureAtTheFitsRatioAndTheWindowShowsItOneToOne();
    void aRunGoesOnThroughAResizeAndDrawsOnAtTheNewRatio_data();
    void aRunGoesOnThroughAResizeAndDrawsOnAtTheNewRatio();
    void f11TurnsFullScreenOnAndOff();
    void aPictureTooLargeForMemoryKeepsTheRatioItHasAndIsShownScaled();

private:
    void resizeTo(QSize size)
    {
        window->resize(size);
        QTRY_COMPARE(window->size(), size);
    }
    rt::WindowFit expectedFit() const
    {
        return rt::fitWindow(781, 573, window->width(), window->height(), screen);
    }
    // Where the fit puts pixels of the form in the window's device pixels.
    QPointF deviceCorner() const { return QPointF(view().fit().left, view().fit().top) * screen; }
    rt::DesktopView& view() const { return rt::desktopViewOf(*ondaro->form); }

    std::unique_ptr<test::Ondaro> ondaro;
    QWidget* window = nullptr;
    double screen = 1;
};

void WindowScaleTest::atItsOwnSizeAgainTheWindowIsAsItOpened()
{
    QCOMPARE(window->size(), QSize(781, 573));
    QCOMPARE(view().fit(), (rt::WindowFit { screen, 1, 0, 0 }));
    QCOMPARE(ondaro->form->canvas().devicePixelRatio(), screen);
    std::map<QWidget*, std::pair<QRect, QFont>> opened;
    for (QWidget* w : window->findChildren<QWidget*>())
        opened[w] = { w->geometry(), w->font() };
    const QImage before = window->grab().toImage();

    for (QSize size : { QSize(1300, 900), QSize(400, 300), QSize(781, 573) })
        resizeTo(size);
    QCOMPARE(ondaro->form->canvas().devicePixelRatio(), screen);
    for (const auto& [w, was] : opened) {
        QVERIFY2(w->geometry() == was.first, qPrintable(w->objectName() + " at " + text(w->geometry())));
        QVERIFY2(w->font() == was.second, qPrintable(w->objectName() + " in " + w->font().toString()));
    }
    const QString difference = test::firstDifference(window->grab().toImage(), before);
    QVERIFY2(difference.isEmpty(), qPrintable("the window shows otherwise than it opened " + difference));
}

void WindowScaleTest::everythingScalesByOneFactorCentredOnGrey_data()
{
    QTest::addColumn<QSize>("size");
    for (QSize s : { QSize(1562, 1146), QSize(1200, 700), QSize(1000, 1000), QSize(500, 400), QSize(1336, 981),
             QSize(2400, 1800), QSize(196, 144) })
        QTest::newRow(qPrintable(QString("%1x%2").arg(s.width()).arg(s.height()))) << s;
}

void WindowScaleTest::everythingScalesByOneFactorCentredOnGrey()
{
    QFETCH(QSize, size);
    const QImage before = window->grab().toImage();
    resizeTo(size);
    const rt::WindowFit fit = view().fit();
    QCOMPARE(fit, expectedFit());
    QCOMPARE(ondaro->form->canvas().devicePixelRatio(), fit.ratio);
    const double f = fit.factor;

    // Every control, each edge where the factor puts it, to the pixel.
    for (const auto& c : ondaro->form->controls()) {
        QWidget* w = rt::widgetOf(*c);
        const rt::PixelRect r = c->geometry();
        const bool inside = c->layout().container != nullptr;
        const double x0 = inside ? 0 : fit.left, y0 = inside ? 0 : fit.top;
        const QRect g = w->geometry();
        const bool placed = std::abs(g.left() - (x0 + r.left * f)) <= 0.5 && std::abs(g.top() - (y0 + r.top * f)) <= 0.5
            && std::abs(g.right() + 1 - (x0 + (r.left + r.width) * f)) <= 0.5
            && std::abs(g.bottom() + 1 - (y0 + (r.top + r.height) * f)) <= 0.5;
        QVERIFY2(placed, qPrintable(QString::fromStdString(c->name()) + " at " + text(g)));
    }

    // The whole form inside the window, filling its width or its height
    // less what the 256ths cost, centred.
    const QRectF content(fit.left, fit.top, 781 * f, 573 * f);
    QVERIFY(QRectF(window->rect()).contains(content));
    QVERIFY(size.width() - content.width() <= 781.0 / 256 / screen + 1 || size.height() - content.height() <= 573.0 / 256 / screen + 1);
    QVERIFY(std::abs(content.center().x() - size.width() / 2.0) <= 1 && std::abs(content.center().y() - size.height() / 2.0) <= 1);

    // Around it, the window's grey.
    const QImage after = window->grab().toImage();
    const QRectF deviceContent(content.topLeft() * screen, content.size() * screen);
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (!deviceContent.adjusted(-1, -1, 1, 1).contains(x, y) && after.pixel(x, y) != grey)
                QFAIL(qPrintable(QString("at (%1, %2) outside the form: %3").arg(x).arg(y).arg(after.pixel(x, y), 8, 16)));

    // Each caption's text where the factor puts it, as large: within a pixel
    // and a half and 3 % of its size (letters are hinted to whole pixels at
    // the window's own size alone). Below half the size few of a text's
    // pixels are dark enough to be told apart.
    if (f < 0.5)
        return;
    for (const char* name : captions) {
        const QRect box = test::toQRect(ondaro->form->control(name).geometry());
        const QRect was = darkBounds(before, inner(box, screen));
        const QRect now = darkBounds(after, inner(ondaro->widget(name)->geometry(), screen));
        const QRectF expected(deviceCorner() + QPointF(was.topLeft()) * f, QSizeF(was.size()) * f);
        const double slackX = 1.5 * screen + 0.03 * expected.width(), slackY = 1.5 * screen + 0.03 * expected.height();
        const bool same = std::abs(now.left() - expected.left()) <= slackX && std::abs(now.right() + 1 - expected.right()) <= slackX
            && std::abs(now.top() - expected.top()) <= slackY && std::abs(now.bottom() + 1 - expected.bottom()) <= slackY;
        QVERIFY2(same,
            qPrintable(QString("%1's text at %2, not about (%3, %4, %5 x %6)")
                           .arg(name, text(now))
                           .arg(expected.x(), 0, 'f', 1)
                           .arg(expected.y(), 0, 'f', 1)
                           .arg(expected.width(), 0, 'f', 1)
                           .arg(expected.height(), 0, 'f', 1)));
    }
    // The closing parenthesis of the vector's caption shows whole, right of
    // the phi that stands in the caption's gap: where it lies with phi
    // hidden, it starts right of phi's box.
    QWidget* fi = ondaro->widget("nFi");
    const QRect vector = ondaro->widget("nVector")->geometry();
    fi->hide();
    const QImage unhidden = window->grab().toImage();
    fi->show();
    const QRect parenthesis = darkBounds(unhidden,
        test::coveringPixels(QRect(QPoint(fi->geometry().center().x(), vector.top()), vector.bottomRight()), screen));
    QVERIFY2(parenthesis.left() >= std::floor((fi->geometry().right() + 1) * screen),
        qPrintable("the caption's ')' at " + text(parenthesis) + " lies under phi's box at " + text(fi->geometry())));
}

void WindowScaleTest::aRunDrawsTheCoresPictureAtTheFitsRatioAndTheWindowShowsItOneToOne_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1200x800") << QSize(1200, 800);
    QTest::newRow("600x500") << QSize(600, 500);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
}

void WindowScaleTest::aRunDrawsTheCoresPictureAtTheFitsRatioAndTheWindowShowsItOneToOne()
{
    QFETCH(QSize, size);
    resizeTo(size);
    const double ratio = view().fit().ratio;
    ondaro->pressStart();
    QVERIFY(ondaro->errors.empty());
    const QImage picture = ondaro->canvas();
    const QString difference = test::firstDifference(picture, corePicture(ratio));
    QVERIFY2(difference.isEmpty(), qPrintable(QString("at ratio %1 the picture differs from the core's %2").arg(ratio).arg(difference)));

    // What the run's repaints left in the window's backing store, not a
    // repaint of it all.
    QPaintDevice* store = window->backingStore()->paintDevice();
    QImage shown;
    if (store->devType() == QInternal::Pixmap)
        shown = static_cast<QPixmap*>(store)->toImage();
    else if (store->devType() == QInternal::Image)
        shown = *static_cast<QImage*>(store);
    QCOMPARE(shown.size(), window->size() * screen);
    const QPoint corner = deviceCorner().toPoint();
    for (const QRect& area : openAreas) {
        const QRect r = pictureRect(area, ratio);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (shown.pixel(corner.x() + x, corner.y() + y) != picture.pixel(x, y))
                    QFAIL(qPrintable(QString("the window shows the picture's (%1, %2) otherwise").arg(x).arg(y)));
    }
}

void WindowScaleTest::aRunGoesOnThroughAResizeAndDrawsOnAtTheNewRatio_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("drawnAfter"); // what the run draws only after that step, in pixels of the form
    // The sine curve right of the value axis, above the time axis: the
    // curve's points and the closing level line.
    QTest::newRow("larger at the first step") << 1 << QSize(1400, 1000) << QRect(483, 105, 220, 92);
    QTest::newRow("smaller half way") << 2000 << QSize(500, 400) << QRect(590, 105, 110, 92);
    QTest::newRow("maximised near the end") << 3800 << QSize(1920, 1080) << QRect(682, 105, 18, 92);
}

void WindowScaleTest::aRunGoesOnThroughAResizeAndDrawsOnAtTheNewRatio()
{
    QFETCH(int, step);
    QFETCH(QSize, size);
    QFETCH(QRect, drawnAfter);
    // A run in a window of its own, never resized, for its number of calls.
    std::size_t callsOfARun = 0;
    {
        test::Ondaro other;
        other.load();
        other.pressStart();
        callsOfARun = other.recorder.calls().size();
    }

    // Resized from outside while the step draws, and Qt told of it as the
    // window system is served between two shapes.
    bool resized = false;
    test::StepHook hook(&ondaro->recorder, [&](int at) {
        if (at != step)
            return;
        window->resize(size);
        resized = QTest::qWaitFor([&] { return window->size() == size; });
    });
    ondaro->form->setSurface(&hook);
    ondaro->pressStart();
    QVERIFY(resized);
    QVERIFY(ondaro->errors.empty());
    QCOMPARE(ondaro->recorder.calls().size(), callsOfARun);
    const double ratio = view().fit().ratio;
    QCOMPARE(ratio, expectedFit().ratio);
    QCOMPARE(ondaro->form->canvas().devicePixelRatio(), ratio);
    const QRect r = pictureRect(drawnAfter, ratio);
    const QString difference = test::firstDifference(ondaro->canvas().copy(r), corePicture(ratio).copy(r));
    QVERIFY2(difference.isEmpty(), qPrintable("what the run drew after the resize differs from the core's " + difference));
}

void WindowScaleTest::f11TurnsFullScreenOnAndOff()
{
    // Pressed on Start, which has the focus and leaves the key to the window.
    QVERIFY(ondaro->widget("ComSinusovka")->hasFocus());
    QTest::keyClick(ondaro->widget("ComSinusovka"), Qt::Key_F11);
    QTRY_VERIFY(window->isFullScreen());
    QTRY_COMPARE(window->size(), window->screen()->size());
    QCOMPARE(view().fit(), expectedFit());
    QTest::keyClick(ondaro->widget("ComSinusovka"), Qt::Key_F11);
    QTRY_VERIFY(!window->isFullScreen());
    QTRY_COMPARE(window->size(), QSize(781, 573));
    QCOMPARE(view().fit(), (rt::WindowFit { screen, 1, 0, 0 }));
}

void WindowScaleTest::aPictureTooLargeForMemoryKeepsTheRatioItHasAndIsShownScaled()
{
#ifdef ONDARO_INSTRUMENTED
    QSKIP("the sanitizers' shadow memory cannot live under a limit on the address space");
#endif
    const QSize huge(20000, 15000); // a picture of 20000 x 14672 device pixels, or more
    ondaro->pressStart();
    rlimit was {};
    QCOMPARE(getrlimit(RLIMIT_AS, &was), 0);
    const long long held = addressSpace();
    QVERIFY(held > 0);
    // 128 MiB more: far too little for a picture of 290 million pixels.
    rlimit limit = was;
    limit.rlim_cur = static_cast<rlim_t>(held + (128ll << 20));
    if (was.rlim_max != RLIM_INFINITY && limit.rlim_cur > was.rlim_max)
        QSKIP("the address space is limited already");
    QCOMPARE(setrlimit(RLIMIT_AS, &limit), 0);
    window->resize(huge);
    const bool grew = QTest::qWaitFor([&] { return window->size() == huge; });
    const double ratioThen = ondaro->form->canvas().devicePixelRatio();
    // A run at that size draws at the ratio the picture kept.
    ondaro->pressStart();
    const QImage drawn = ondaro->canvas();
    QCOMPARE(setrlimit(RLIMIT_AS, &was), 0);
    QVERIFY(grew);
    QCOMPARE(view().fit(), expectedFit());
    QVERIFY(view().fit().ratio > 20);
    QCOMPARE(ratioThen, screen);
    QVERIFY(ondaro->errors.empty());
    QCOMPARE(ondaro->form->canvas().devicePixelRatio(), screen);
    const QString difference = test::firstDifference(drawn, corePicture(screen));
    QVERIFY2(difference.isEmpty(), qPrintable("the run at the kept ratio differs from the core's " + difference));

    // With the memory back, a smaller window gets its own ratio again.
    resizeTo(QSize(1562, 1146));
    QCOMPARE(ondaro->form->canvas().devicePixelRatio(), 2 * screen);
}

QTEST_MAIN(WindowScaleTest)
#include "window_scale_test.moc"
