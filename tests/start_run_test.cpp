// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A press of Start: the calls it makes on the window, in order, and the
// picture they leave on the canvas.

#include "support.h"

#include "core/forms/canvas.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <cmath>

using rt::DrawCall;
using test::circle;
using test::line;
using test::Ondaro;
using test::setting;

namespace {

constexpr rt::Color grey = 0xC0C0C0;
constexpr rt::Color white = 0xFFFFFF;
constexpr rt::Color black = 0x000000;

// Where each part of a run starts in the list of calls.
constexpr int bandStart = 2; // after ScaleMode and DrawWidth
constexpr int frameStart = bandStart + 470;
constexpr int firstPassStart = frameStart + 7;
constexpr int firstPassCallsPerStep = 9;
constexpr int secondPassStart = firstPassStart + 4001 * firstPassCallsPerStep;
constexpr int closingStart = secondPassStart + 4001 * 2;
constexpr int redrawStart = closingStart + 4;
constexpr int callsPerRun = redrawStart + 7;

bool near(const DrawCall& actual, const DrawCall& expected, float tolerance = 1e-3f)
{
    return actual.kind == expected.kind && actual.value == expected.value && actual.color == expected.color
        && std::abs(actual.a - expected.a) <= tolerance && std::abs(actual.b - expected.b) <= tolerance
        && std::abs(actual.c - expected.c) <= tolerance && std::abs(actual.d - expected.d) <= tolerance;
}

#define COMPARE_CALL(actual, expected)                                                                              \
    QVERIFY2(near(actual, expected),                                                                                \
        qPrintable(QString::fromStdString("got " + test::describe(actual) + ", want " + test::describe(expected))))

const char* const revealed[] = { "nI", "nY", "nFiEuler", "nFiVector", "nOmega", "nT" };

} // namespace

class StartRunTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        ondaro = std::make_unique<Ondaro>();
        ondaro->load();
    }
    void cleanup() { ondaro.reset(); }

    void aPressPaintsTheBandRowByRowThenDrawsTheFrame();
    void eachPassRunsFourThousandAndOneStepsFromZeroToFourHundredDegrees();
    void stepsDrawAtTheAnglesOfTheirCounter_data();
    void stepsDrawAtTheAnglesOfTheirCounter();
    void theRunClosesWithDottedLinesAndASolidFrameWithoutTheValueAxis();
    void theSixLettersAreRevealedInOrderAndTheRLabelsMoveHidden();
    void theFinishedPictureFollowsThePenColourExceptBlackParts();
    void thePressLeavesColumnZeroAndTheRowsAboveTheBandAlone();
    void aSecondPressRepaintsTheBandAndDrawsTheSamePicture();
    void theDelayCountIsReadAfreshAtEveryStep();
    void oddDelayTextsNeverHangOrCrash_data();
    void oddDelayTextsNeverHangOrCrash();
    void inputDuringARunWaitsForItsEnd_data();
    void inputDuringARunWaitsForItsEnd();

private:
    const std::vector<DrawCall>& calls() const { return ondaro->recorder.calls(); }
    std::unique_ptr<Ondaro> ondaro;
};

void StartRunTest::aPressPaintsTheBandRowByRowThenDrawsTheFrame()
{
    ondaro->pressStart();
    QCOMPARE(calls().size(), std::size_t(callsPerRun));
    COMPARE_CALL(calls()[0], setting(DrawCall::ScaleMode, 3));
    COMPARE_CALL(calls()[1], setting(DrawCall::DrawWidth, 1));
    for (int i = 1; i <= 470; ++i)
        COMPARE_CALL(calls()[bandStart + i - 1], line(1, 581 - i, 800, 581 - i, grey));

    const DrawCall frame[] = {
        line(450, 200.5, 750, 200.5, black), // time axis
        line(0, 200.5, 430, 200.5), // real axis
        circle(300, 200.5, 80), // vector circle
        circle(125, 200.5, 80), // complex circle
        line(120, 100.5, 120, 300.5), // imaginary axis
        line(480, 300.5, 480, 100.5), // value axis
        line(300, 300.5, 300, 100.5), // vector axis
    };
    for (int i = 0; i < 7; ++i)
        QVERIFY(calls()[frameStart + i] == frame[i]); // exact: every value is a whole number or a half
    COMPARE_CALL(calls()[firstPassStart], setting(DrawCall::DrawWidth, 2));
}

void StartRunTest::eachPassRunsFourThousandAndOneStepsFromZeroToFourHundredDegrees()
{
    ondaro->pressStart();
    // First pass: per step two widths, two lines, five circles, colours as
    // given or left to the pen.
    const std::vector<DrawCall> first(calls().begin() + firstPassStart, calls().begin() + secondPassStart);
    QCOMPARE(int(test::only(first, DrawCall::DrawWidth).size()), 8002);
    QCOMPARE(int(test::only(first, DrawCall::Line).size() + test::only(first, DrawCall::Circle).size()), 28007);
    for (int step = 0; step < 4001; ++step) {
        const DrawCall* c = &first[step * firstPassCallsPerStep];
        const bool shape = c[0] == setting(DrawCall::DrawWidth, 2) && c[1].kind == DrawCall::Line
            && c[1].color == white && c[2].kind == DrawCall::Line && !c[2].color && c[3] == circle(300, 200.5, 80)
            && c[4].kind == DrawCall::Circle && c[4].c == 1 && !c[4].color && c[5].kind == DrawCall::Circle
            && c[5].c == 2 && c[5].color == white && c[6].kind == DrawCall::Circle && c[6].c == 2 && !c[6].color
            && c[7] == setting(DrawCall::DrawWidth, 1) && c[8].kind == DrawCall::Circle && c[8].c == 1
            && c[8].color == black;
        QVERIFY2(shape, qPrintable(QString("first pass step %1").arg(step)));
    }
    // The sine curve runs from the value axis to about 689.33.
    QCOMPARE(first[4].a, 480.0f);
    QVERIFY(std::abs(first[4000 * firstPassCallsPerStep + 4].a - 689.3333f) < 1e-3f);

    // Second pass: a width and a black circle per step, nothing else.
    const std::vector<DrawCall> second(calls().begin() + secondPassStart, calls().begin() + closingStart);
    QCOMPARE(int(test::only(second, DrawCall::DrawWidth).size()), 4001);
    QCOMPARE(int(test::only(second, DrawCall::Circle).size()), 4001);
    for (int step = 0; step < 4001; ++step) {
        QVERIFY(second[2 * step] == setting(DrawCall::DrawWidth, 1));
        QVERIFY(second[2 * step + 1].kind == DrawCall::Circle && second[2 * step + 1].c == 1
            && second[2 * step + 1].color == black);
    }
}

void StartRunTest::stepsDrawAtTheAnglesOfTheirCounter_data()
{
    // Step k stands at k / 10 degrees; its trail one whole degree (ten steps)
    // behind. Values worked out by hand with pi taken as 3.14.
    QTest::addColumn<int>("step");
    QTest::addColumn<QList<float>>("trailEnd"); // end of the white stroke
    QTest::addColumn<QList<float>>("vectorEnd");
    QTest::addColumn<QList<float>>("sinePoint");
    QTest::addColumn<QList<float>>("spiralPoint");
    QTest::addColumn<QList<float>>("secondSpiralPoint");
    // Step 0: the trail at -0.017444 radian, just below the real axis.
    QTest::newRow("first") << 0 << QList<float> { 379.98783f, 201.89548f } << QList<float> { 380, 200.5f }
                           << QList<float> { 480, 200.5f } << QList<float> { 133, 200.5f }
                           << QList<float> { 312, 200.5f };
    QTest::newRow("second") << 1 << QList<float> { 379.99014f, 201.75595f }
                            << QList<float> { 379.99988f, 200.36044f } << QList<float> { 480.05233f, 200.36044f }
                            << QList<float> { 133.00999f, 200.48603f } << QList<float> { 312.00999f, 200.48603f };
    QTest::newRow("one degree") << 10 << QList<float> { 380, 200.5f } << QList<float> { 379.98783f, 199.10452f }
                                << QList<float> { 480.52333f, 199.10452f }
                                << QList<float> { 133.09877f, 200.35871f } << QList<float> { 312.09877f, 200.35871f };
    // The last step: 6.97777 radian, 39.80 true degrees past a full turn.
    QTest::newRow("last") << 4000 << QList<float> { 362.34903f, 150.37417f }
                          << QList<float> { 361.46517f, 149.29421f } << QList<float> { 689.33333f, 149.29421f }
                          << QList<float> { 161.87910f, 169.77653f } << QList<float> { 340.87910f, 169.77653f };
}

void StartRunTest::stepsDrawAtTheAnglesOfTheirCounter()
{
    QFETCH(int, step);
    QFETCH(QList<float>, trailEnd);
    QFETCH(QList<float>, vectorEnd);
    QFETCH(QList<float>, sinePoint);
    QFETCH(QList<float>, spiralPoint);
    QFETCH(QList<float>, secondSpiralPoint);
    ondaro->pressStart();
    const DrawCall* c = &calls()[firstPassStart + step * firstPassCallsPerStep];
    COMPARE_CALL(c[1], line(300, 200.5, trailEnd[0], trailEnd[1], white));
    COMPARE_CALL(c[2], line(300, 200.5, vectorEnd[0], vectorEnd[1]));
    COMPARE_CALL(c[4], circle(sinePoint[0], sinePoint[1], 1));
    // The complex circle's point and its trail sit 175 pixels left of the vector's tips.
    COMPARE_CALL(c[5], circle(trailEnd[0] - 175, trailEnd[1], 2, white));
    COMPARE_CALL(c[6], circle(vectorEnd[0] - 175, vectorEnd[1], 2));
    COMPARE_CALL(c[8], circle(spiralPoint[0], spiralPoint[1], 1, black));
    COMPARE_CALL(calls()[secondPassStart + 2 * step + 1], circle(secondSpiralPoint[0], secondSpiralPoint[1], 1, black));
}

void StartRunTest::theRunClosesWithDottedLinesAndASolidFrameWithoutTheValueAxis()
{
    ondaro->pressStart();
    const DrawCall closing[] = {
        setting(DrawCall::DrawWidth, 1),
        setting(DrawCall::DrawStyle, 2),
        line(120, 200.5, 186.46517f, 149.29421f),
        line(361.46517f, 149.29421f, 689.33333f, 149.29421f),
        setting(DrawCall::DrawStyle, 0),
        line(300, 300.5, 300, 100.5), // vector axis
        line(450, 200.5, 750, 200.5, black), // time axis
        line(0, 200.5, 430, 200.5), // real axis
        line(120, 100.5, 120, 300.5), // imaginary axis
        circle(300, 200.5, 80), // vector circle
        circle(125, 200.5, 80), // complex circle
    };
    for (int i = 0; i < 11; ++i)
        COMPARE_CALL(calls()[closingStart + i], closing[i]);
    QCOMPARE(ondaro->form->canvas().drawStyle(), std::int16_t(0));
    QCOMPARE(ondaro->form->canvas().drawWidth(), std::int16_t(1));
}

void StartRunTest::theSixLettersAreRevealedInOrderAndTheRLabelsMoveHidden()
{
    QStringList order;
    test::EventSpy recorder(QEvent::Show, [&](QObject* box) { order.append(box->objectName()); });
    for (const char* name : revealed) {
        QVERIFY(ondaro->widget(name)->isHidden());
        ondaro->widget(name)->installEventFilter(&recorder);
    }

    ondaro->pressStart();
    QCOMPARE(order, (QStringList { "nI", "nY", "nFiEuler", "nFiVector", "nOmega", "nT" }));
    QCOMPARE(ondaro->widget("labPolomer")->pos(), QPoint(320, 156));
    QCOMPARE(ondaro->widget("labPolomerE")->pos(), QPoint(147, 156));
    QVERIFY(ondaro->widget("labPolomer")->isHidden());
    QVERIFY(ondaro->widget("labPolomerE")->isHidden());

    ondaro->pressStart(); // they stay visible
    for (const char* name : revealed)
        QVERIFY(!ondaro->widget(name)->isHidden());
}

void StartRunTest::theFinishedPictureFollowsThePenColourExceptBlackParts()
{
    const QColor red(255, 0, 0);
    const QColor blackColour(0, 0, 0);
    ondaro->form->setForeColor(rt::RGB(255, 0, 0));
    ondaro->form->ScaleMode(rt::ScalePixels);
    ondaro->form->Line(600, 400, 700, 500, rt::RGB(0, 0, 255)); // something an earlier run left in the band
    ondaro->pressStart();
    const QImage image = ondaro->canvas();

    QCOMPARE(test::pixel(image, 650, 450), QColor(192, 192, 192)); // the band was painted over
    QVERIFY(test::colourNear(image, 600, 200.5, 1, blackColour)); // time axis: black, not the pen colour
    QVERIFY(!test::colourNear(image, 600, 200.5, 1, red));
    QVERIFY(test::colourNear(image, 20, 200.5, 1, red)); // real axis: the pen colour
    QVERIFY(test::colourNear(image, 125, 120.5, 1, red)); // complex circle, redrawn
    QCOMPARE(test::pixel(image, 350, 250), QColor(255, 255, 255)); // the disc the vector swept
    QCOMPARE(test::pixel(image, 90, 170), QColor(192, 192, 192)); // inside the complex circle, off the spiral
    QVERIFY(test::colourNear(image, 125.01, 183.5, 1, blackColour)); // first spiral at 90 degrees
    QVERIFY(test::colourNear(image, 304.01, 183.5, 1, blackColour)); // second spiral, on the white disc
    QVERIFY(test::colourNear(image, 503.55, 143.94, 1, red)); // sine curve at 45 degrees

    // The level closing line is dotted: pen and gaps alternate along it.
    int onRow = 0;
    for (int x = 565; x < 645; ++x) {
        bool any = false;
        for (int y = 148; y <= 150; ++y)
            any = any || test::pixel(image, x, y) == red;
        onRow += any;
    }
    QVERIFY2(onRow > 16 && onRow < 64, qPrintable(QString::number(onRow)));
}

void StartRunTest::thePressLeavesColumnZeroAndTheRowsAboveTheBandAlone()
{
    const QColor blue(0, 0, 255);
    ondaro->form->ScaleMode(rt::ScalePixels);
    ondaro->form->Line(0, 0, 0, 572, rt::RGB(0, 0, 255));
    ondaro->form->Line(0, 110, 780, 110, rt::RGB(0, 0, 255));
    // A wide pen before the press must not widen the band lines.
    ondaro->form->DrawWidth(5);
    ondaro->pressStart();
    const QImage image = ondaro->canvas();
    for (int y : { 0, 110, 111, 150, 199, 203, 400, 572 })
        QVERIFY2(test::pixel(image, 0, y) == blue, qPrintable(QString("column 0, row %1").arg(y)));
    for (int x : { 10, 200, 400, 700, 780 })
        QVERIFY2(test::pixel(image, x, 110) == blue, qPrintable(QString("row 110, column %1").arg(x)));
    QCOMPARE(test::pixel(image, 700, 111), QColor(192, 192, 192)); // the band's top row
}

void StartRunTest::aSecondPressRepaintsTheBandAndDrawsTheSamePicture()
{
    ondaro->pressStart();
    const std::vector<DrawCall> first = calls();
    const QImage firstPicture = ondaro->canvas();
    ondaro->recorder.clear();
    ondaro->pressStart();
    QVERIFY(calls() == first);
    QCOMPARE(ondaro->canvas(), firstPicture);
}

void StartRunTest::theDelayCountIsReadAfreshAtEveryStep()
{
    // A text that is no number, stored while step 100 draws, stops the run at
    // that step's count-down: the earlier 99 read the text then in place.
    test::StepHook hook(&ondaro->form->canvas(), [this](int step) {
        if (step == 100)
            ondaro->form->textBox("nSpomaleni").setText("x");
    });
    ondaro->form->setSurface(&hook);
    ondaro->pressStart();
    QCOMPARE(ondaro->errors.size(), std::size_t(1));
    QCOMPARE(int(hook.calls().size()), firstPassStart + 100 * firstPassCallsPerStep);
}

void StartRunTest::oddDelayTextsNeverHangOrCrash_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("completes");
    QTest::newRow("zero: no count-down") << "0" << true;
    QTest::newRow("negative: no count-down") << "-5" << true;
    QTest::newRow("16-bit high end") << "32767" << true;
    QTest::newRow("a word") << "Spomaleni" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("a fraction") << "1.5" << false;
    QTest::newRow("beyond 16 bits") << "40000" << false;
}

void StartRunTest::oddDelayTextsNeverHangOrCrash()
{
    QFETCH(QString, text);
    QFETCH(bool, completes);
    ondaro->form->textBox("nSpomaleni").setText(text.toStdString());
    ondaro->pressStart();
    if (completes) {
        QVERIFY(ondaro->errors.empty());
        QCOMPARE(int(calls().size()), callsPerRun);
        return;
    }
    // The conversion error stops the run at the first step's count-down;
    // what was drawn stays and the letters stay hidden.
    QCOMPARE(ondaro->errors.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(ondaro->errors[0].operation()), QString("Text"));
    QCOMPARE(int(calls().size()), firstPassStart + firstPassCallsPerStep);
    QVERIFY(ondaro->widget("nT")->isHidden());
    QVERIFY(test::colourNear(ondaro->canvas(), 600, 200.5, 1, QColor(0, 0, 0)));

    // The program goes on: with a number stored, the next press runs whole.
    ondaro->form->textBox("nSpomaleni").setText("1");
    ondaro->recorder.clear();
    ondaro->pressStart();
    QCOMPARE(int(calls().size()), callsPerRun);
    QVERIFY(!ondaro->widget("nT")->isHidden());
}

void StartRunTest::inputDuringARunWaitsForItsEnd_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("Start again") << "Start";
    QTest::newRow("Exit") << "Exit";
    QTest::newRow("scroll bar") << "bar";
}

void StartRunTest::inputDuringARunWaitsForItsEnd()
{
    QFETCH(QString, input);
    QString textAtLastStep;
    test::StepHook hook(&ondaro->form->canvas(), [&](int step) {
        if (step == 2000 && input == "Start")
            ondaro->click("ComSinusovka");
        if (step == 2000 && input == "Exit")
            ondaro->click("cmdKonec");
        if (step == 2000 && input == "bar")
            qobject_cast<QScrollBar*>(ondaro->widget("HScroll1"))->setValue(500);
        if (step == 4001)
            textAtLastStep = QString::fromStdString(ondaro->form->textBox("nSpomaleni").text());
    });
    ondaro->form->setSurface(&hook);
    ondaro->pressStart();

    if (input == "Start") {
        // Two whole runs, one after the other.
        QCOMPARE(int(hook.calls().size()), 2 * callsPerRun);
        QVERIFY(std::equal(hook.calls().begin(), hook.calls().begin() + callsPerRun,
            hook.calls().begin() + callsPerRun));
    } else if (input == "Exit") {
        // The run finished, letters and all, and only then did the window go.
        QCOMPARE(int(hook.calls().size()), callsPerRun);
        QVERIFY(!ondaro->widget("nT")->isHidden());
        QVERIFY(!ondaro->form->isLoaded());
        QCOMPARE(ondaro->unloads, 1);
    } else {
        // The speed stored before the press held for the whole run; the new one
        // is there for the next.
        QCOMPARE(textAtLastStep, QString("1"));
        QCOMPARE(ondaro->form->textBox("nSpomaleni").text(), std::string("500"));
    }
}

QTEST_MAIN(StartRunTest)
#include "start_run_test.moc"
