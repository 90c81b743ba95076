// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The forms runtime on a small window of its own: events one at a time,
// errors that end a handler but not the program, drawing that reaches the
// screen while a handler runs, and text that turns into numbers and back.

#include "support.h"

#include "core/forms/canvas.h"
#include "core/forms/conversion.h"
#include "core/forms/form.h"
#include "core/drawing/raster.h"
#include "tests/core/headless_face.h"
#include "tests/recording_surface.h"
#include "core/forms/text_encoding.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QWindow>
#include <QTimer>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Tests a form built from a fixed layout table by clicking its controls and comparing what
// happened with an expected list. In the usual test a fixture creates face, dispatcher and form;
// the test registers handlers by event and control name, loads the form and clicks. Handlers, the
// error reporter and the unload callback all append to one log, so a single comparison checks both
// what ran and in what order. Drawing tests read pixels from the canvas image or from a grab of
// the window, and two of them use a face whose clock the test advances. Tests that need the
// default reporter or another layout build the three objects by hand.
constexpr rt::ControlLayout controls[] = {
    { 1, "cmdA", rt::ControlKind::CommandButton, nullptr, "A", true, 0, { 0, 0, 900, 450 }, nullptr, std::nullopt },
    { 2, "cmdB", rt::ControlKind::CommandButton, nullptr, "B", true, 1, { 900, 0, 900, 450 }, nullptr, std::nullopt },
    { 3, "bar", rt::ControlKind::HScrollBar, nullptr, nullptr, true, 2, { 0, 600, 1500, 255 }, nullptr, std::nullopt,
        false, 1, 100, 1 },
    { 4, "box", rt::ControlKind::TextBox, nullptr, "7", false, 3, { 0, 900, 900, 375 }, nullptr, std::nullopt },
    { 5, "lab", rt::ControlKind::Label, nullptr, "x", false, 4, { 0, 1500, 300, 300 }, nullptr, std::nullopt },
};

// At 15 twips to the pixel the window is 3000 / 15 = 200 pixels square. The lowest control, lab,
// ends at (1500 + 300) / 15 = 120, so lines drawn at y = 150 to 190 are not hidden by a control
// when the window is grabbed. The grey is also what tests expect of canvas pixels that nothing has
// drawn on.
constexpr rt::FormLayout window { "frmTest", "Test", 3000, 3000, 0xC0C0C0, controls, {} };

// A form whose handlers log what they do.
template <class FaceType>
struct BasicFixture {
    // Leaves the form unloaded, so a test can register its handlers and event filters first and
    // call load() itself. Drawing tests that only read the canvas image don't load it at all.
    BasicFixture()
    {
        // Replaces the default reporter, which opens a message box and would hold the test up
        // until someone closed it. An error becomes a log entry such as "error Text", in sequence
        // with what the handlers wrote.
        dispatcher.setReporter([this](const rt::RuntimeError& e) { log.push_back("error " + e.operation()); });
        dispatcher.setOnAllUnloaded([this] { log.push_back("all unloaded"); });
        form = std::make_unique<rt::Form>(window, dispatcher);
    }

    // Sends the click straight to the widget. With no handler running, the control's handler has
    // finished by the time this returns, so tests compare the log on the next line. Called from
    // inside a handler, it returns before the clicked control's handler has run.
    void click(const char* name) { QTest::mouseClick(rt::widgetOf(form->control(name)), Qt::LeftButton); }

    // Members are constructed in this order and destroyed in reverse. The dispatcher is built from
    // the face and the form from the dispatcher, so the form goes first and the face outlives
    // both; keep the order when adding members.
    FaceType face;
    rt::Dispatcher dispatcher { face };
    // Held by pointer so that the constructor body can create it after the dispatcher's callbacks
    // are in place.
    std::unique_ptr<rt::Form> form;
    std::vector<std::string> log;
};

using Fixture = BasicFixture<rt::DesktopFace>;

// The desktop face on a clock the test moves: what it shows can be counted
// against time that no load on the machine can stretch.
class VirtualTimeFace : public rt::DesktopFace {
public:
    // Replaces the clock of the desktop face with the test's own, so a handler can pretend that
    // drawing took time by advancing it between shapes.
    rt::Clock& clock() override { return time; }
    test::VirtualClock time;
};

// Acknowledges every message box that opens, as a user would, once it has
// told `seen` about it.
class Acknowledger {
public:
    // Polls for a box rather than waiting for a signal: an open message box runs an event loop of
    // its own, and the timer fires from that loop while the code that opened the box is still
    // blocked. Create the object before the click that fails. What `seen` captures by reference
    // has to outlive it; destroying it destroys the timer and so ends the polling.
    explicit Acknowledger(std::function<void(QMessageBox*)> seen)
    {
        QObject::connect(&timer_, &QTimer::timeout, [seen = std::move(seen)] {
            // Ticks that find no modal widget, or one that is no message box, get null from the
            // cast and do nothing.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // Called before accept(), while the box is still open, so its text can be read and
                // its log entry comes ahead of whatever closing the box lets through.
                seen(box);
                box->accept();
            }
        });
        timer_.start(10);
    }

private:
    QTimer timer_;
};

} // namespace

// Qt Test runs the private slots as tests in the order declared, taking the rows for a test from
// the slot of the same name with _data added. The class has no fields, so tests pass nothing to
// one another through it.
class RuntimeTest : public QObject {
    Q_OBJECT

private slots:
    void wholeNumbersBecomeDecimalTextAndReadBack_data();
    void wholeNumbersBecomeDecimalTextAndReadBack();
    void textThatIsNoWholeNumberInRangeIsAConversionError_data();
    void textThatIsNoWholeNumberInRangeIsAConversionError();
    void symbolTextsMapLettersToTheFontsGreekLetters();

    void inputDuringAHandlerWaitsAndArrivesAfterItInOrder();
    void inputTheWindowSystemHandsOverDuringAHandlerWaitsInTheDispatchersQueue();
    void aCloseRequestDuringAHandlerUnloadsAfterIt();
    void unloadEndsTheProgramOnlyAfterTheHandlerReturns();
    void eventsOfAnUnloadedFormAreDropped();
    void aFailingOperationEndsTheHandlerButNotTheProgram();
    void theDefaultReporterNamesTheOperationInAMessageBox();
    void whateverAHandlerThrowsIsReportedAndTheNextEventHandled_data();
    void whateverAHandlerThrowsIsReportedAndTheNextEventHandled();
    void inputWaitingWhenAHandlerFailsIsHandledAfterTheErrorIsAcknowledged();
    void invalidPenSettingsAndColoursAreRuntimeErrors_data();
    void invalidPenSettingsAndColoursAreRuntimeErrors();
    void drawingReachesTheScreenWhileAHandlerRuns();
    void aPresentShowsThePictureAsItStoodWhenTheHandlerPaused();
    void drawingOutsideAHandlerIsPaintedByTheEventLoop();

    void twipsAndPixelsScaleDrawingAndControlPositions();
    void theCanvasDrawsShapesWithFarCoordinatesInEitherUnit_data();
    void theCanvasDrawsShapesWithFarCoordinatesInEitherUnit();
    void theRecordingSurfaceKeepsCallsAndHandsThemOn();
    void theCanvasSurvivesTheWindowBeingPaintedAgain();
    void theCanvasHoldsEightBitsAPixelUntilItsColoursPass256();
    void optionButtonsAreExclusiveWithinTheirContainer();
    void aScrollBarValueOutsideItsRangeIsAnError();
};

void RuntimeTest::wholeNumbersBecomeDecimalTextAndReadBack_data()
{
    QTest::addColumn<qlonglong>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0LL << "0";
    QTest::newRow("one") << 1LL << "1";
    QTest::newRow("no grouping") << 30000LL << "30000";
    QTest::newRow("minus first") << -42LL << "-42";
    // The two ends of the range are not symmetrical: -32768 fits 16 bits but 32768 does not, so a
    // conversion that read the digits first and negated them in 16 bits would fail on this row.
    QTest::newRow("16-bit low end") << -32768LL << "-32768";
    QTest::newRow("16-bit high end") << 32767LL << "32767";
}

void RuntimeTest::wholeNumbersBecomeDecimalTextAndReadBack()
{
    QFETCH(qlonglong, number);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(rt::toText(number)), text);
    // The number is carried as 64 bits and narrowed here. The cast loses nothing because every row
    // lies within -32768 to 32767; a new row has to stay in that range.
    QCOMPARE(rt::toWhole<std::int16_t>(text.toStdString()), static_cast<std::int16_t>(number));
}

// Text is taken whole or refused: a fraction is not rounded, blanks are not trimmed, and a plus
// sign is refused although a minus is accepted. The 16-bit rows lie one step outside the range, at
// 32768 and -32769. The last row, close to 1e20, overflows 64 bits as well, so it also catches a
// parser that reads into a wider type and checks the range afterwards.
void RuntimeTest::textThatIsNoWholeNumberInRangeIsAConversionError_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("word") << "Spomaleni";
    QTest::newRow("fraction") << "1.5";
    QTest::newRow("leading blank") << " 1";
    QTest::newRow("trailing blank") << "1 ";
    QTest::newRow("plus sign") << "+1";
    QTest::newRow("above 16 bits") << "32768";
    QTest::newRow("below 16 bits") << "-32769";
    QTest::newRow("far above") << "99999999999999999999";
}

void RuntimeTest::textThatIsNoWholeNumberInRangeIsAConversionError()
{
    QFETCH(QString, text);
    try {
        // The second argument names the operation and comes back as e.operation(), which is what a
        // reporter shows or logs.
        rt::toWhole<std::int16_t>(text.toStdString(), "Text");
        QFAIL("no error raised");
    } catch (const rt::RuntimeError& e) {
        QCOMPARE(QString::fromStdString(e.operation()), QString("Text"));
        QVERIFY(QString(e.what()).contains(text));
    }
}

void RuntimeTest::symbolTextsMapLettersToTheFontsGreekLetters()
{
    const QString shown = QString::fromStdString(rt::shownText("jwAzZ~9 =", rt::CharsetSymbol));
    // One case of each kind: j, w and z turn into small Greek letters, A and Z into capitals that
    // look like Latin ones but have other code points, and ~ into U+223C. The digit, the blank and
    // the equals sign come through unchanged.
    QCOMPARE(shown, QString::fromUtf16(u"\u03D5\u03C9\u0391\u03B6\u0396\u223C9 ="));
    // Other character sets show the stored text as it is.
    QCOMPARE(rt::shownText("jw", rt::CharsetEastEurope), std::string("jw"));
    // Letters beyond ASCII are kept as they are, in any font.
    QCOMPARE(rt::shownText("j\xC3\xA1", rt::CharsetSymbol), std::string("\xCF\x95\xC3\xA1"));
}

void RuntimeTest::inputDuringAHandlerWaitsAndArrivesAfterItInOrder()
{
    Fixture f;
    auto* bar = qobject_cast<QScrollBar*>(rt::widgetOf(f.form->control("bar")));
    f.form->on(rt::Event::Click, "cmdB", [&] { f.log.push_back("B"); });
    f.form->on(rt::Event::Change, "bar", [&] { f.log.push_back("bar " + std::to_string(bar->value())); });
    f.form->load();

    // Counts the runs of A's handler. The click on A made inside it starts a second run, and
    // without this check that run would queue three more inputs, the next one again, and the log
    // would not end.
    int depth = 0;
    f.form->on(rt::Event::Click, "cmdA", [&] {
        f.log.push_back("A begins");
        // The first time, the user clicks B, moves the bar and clicks A again
        // meanwhile.
        if (depth++ == 0) {
            f.click("cmdB");
            // Setting the value on the Qt widget stands for the user dragging the bar. The Change
            // handler reads the value when it runs, after A has ended, and finds 5.
            bar->setValue(5);
            f.click("cmdA");
        }
        f.log.push_back("A ends");
    });
    f.click("cmdA");

    // "A ends" directly after "A begins" shows that nothing ran nested inside the handler. The
    // three waiting inputs then follow in the order they were made, whichever control or event
    // they belong to.
    const std::vector<std::string> expected { "A begins", "A ends", "B", "bar 5", "A begins", "A ends" };
    QCOMPARE(f.log, expected);
}

void RuntimeTest::inputTheWindowSystemHandsOverDuringAHandlerWaitsInTheDispatchersQueue()
{
    // Input that comes as the window system delivers it while a handler
    // runs (one started by a click of its own, still being handled): no
    // control reacts to it, not even by looking pressed or taking the
    // focus, and no shortcut fires. Afterwards it arrives as if it came then:
    // the double click on B presses B twice and gives it the focus, the
    // space bar then presses B again, the shortcut fires.
    Fixture f;
    f.form->load();
    QWidget* form = rt::windowOf(*f.form);
    // Focus and shortcuts work only in an active window, so the test has to wait for activation
    // before it looks at either.
    QVERIFY(QTest::qWaitForWindowActive(form));
    QWindow* window = form->windowHandle();
    auto* b = qobject_cast<QAbstractButton*>(rt::widgetOf(f.form->control("cmdB")));
    QWidget* focusedFirst = QApplication::focusWidget();
    // Something other than B must hold the focus at the start, or the later checks could not tell
    // a focus that stayed from one that moved to B.
    QVERIFY(focusedFirst && focusedFirst != b);
    auto* shortcut = new QAction(form);
    shortcut->setShortcut(Qt::CTRL | Qt::Key_K);
    form->addAction(shortcut);
    QObject::connect(shortcut, &QAction::triggered, [&] { f.log.push_back("shortcut"); });
    // This signal comes from the Qt button itself, not through a form handler, so the log shows
    // when the widget reacts to input and not merely when the form's handler is called.
    QObject::connect(b, &QAbstractButton::pressed, [&] { f.log.push_back("B pressed"); });
    f.form->on(rt::Event::Click, "cmdB", [&] { f.log.push_back("B"); });
    f.form->on(rt::Event::Click, "cmdA", [&] {
        f.log.push_back("A begins");
        // Aimed at the window with a position inside it, so Qt has to find the button as it does
        // for real input. f.click would hand the event to the button directly and miss the path
        // tested here.
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, b->mapTo(form, b->rect().center()));
        QTest::keyClick(window, Qt::Key_Space);
        QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
        f.face.serve();
        f.log.push_back(QApplication::focusWidget() == focusedFirst ? "the focus stayed" : "the focus moved");
        f.log.push_back("A ends");
    });
    QWidget* a = rt::widgetOf(f.form->control("cmdA"));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, a->mapTo(form, a->rect().center()));
    const std::vector<std::string> expected { "A begins", "the focus stayed", "A ends", "B pressed", "B", "B pressed",
        "B", "B pressed", "B", "shortcut" };
    QCOMPARE(f.log, expected);
    QCOMPARE(QApplication::focusWidget(), b);
}

void RuntimeTest::aCloseRequestDuringAHandlerUnloadsAfterIt()
{
    Fixture f;
    f.form->on(rt::Event::Click, "cmdA", [&] {
        // close() delivers its close event before it returns, so the two checks after it see what
        // the form did with the request while the handler was still running.
        rt::windowOf(*f.form)->close(); // the window manager's close button
        f.log.push_back(f.form->isLoaded() ? "still loaded" : "unloaded too early");
        f.log.push_back(rt::windowOf(*f.form)->isVisible() ? "still shown" : "hidden too early");
    });
    f.form->load();
    f.click("cmdA");
    const std::vector<std::string> expected { "still loaded", "still shown", "all unloaded" };
    QCOMPARE(f.log, expected);
    QVERIFY(!f.form->isLoaded());
    QVERIFY(!rt::windowOf(*f.form)->isVisible());
}

void RuntimeTest::unloadEndsTheProgramOnlyAfterTheHandlerReturns()
{
    Fixture f;
    f.form->on(rt::Event::Click, "cmdA", [&] {
        f.form->Unload();
        f.log.push_back("after Unload");
    });
    f.form->load();
    f.click("cmdA");
    // Unload() returns to its caller and the handler runs on to its end; the callback for the last
    // form gone comes after that.
    const std::vector<std::string> expected { "after Unload", "all unloaded" };
    QCOMPARE(f.log, expected);
}

void RuntimeTest::eventsOfAnUnloadedFormAreDropped()
{
    // Input that still reaches the controls of a window that has gone, as
    // Start clicked after Exit during a run does, runs no handler.
    Fixture f;
    f.form->on(rt::Event::Click, "cmdA", [&] { f.form->Unload(); });
    f.form->on(rt::Event::Click, "cmdB", [&] { f.log.push_back("B"); });
    f.form->on(rt::Event::Change, "bar", [&] { f.log.push_back("bar"); });
    f.form->load();
    f.click("cmdA");
    QVERIFY(!f.form->isLoaded());
    // Uses the widgets' own click() and setValue(), since the window is hidden by now and a mouse
    // could not reach them. Qt still emits their signals, and it is the form that has to ignore
    // them.
    qobject_cast<QAbstractButton*>(rt::widgetOf(f.form->control("cmdB")))->click();
    qobject_cast<QScrollBar*>(rt::widgetOf(f.form->control("bar")))->setValue(7);
    QCOMPARE(f.log, std::vector<std::string> { "all unloaded" });
}

void RuntimeTest::aFailingOperationEndsTheHandlerButNotTheProgram()
{
    Fixture f;
    f.form->on(rt::Event::Click, "cmdA", [&] {
        f.form->ScaleMode(rt::ScalePixels);
        f.form->Line(10, 150, 190, 150, rt::RGB(255, 0, 0));
        // The box holds "7", so the text converted is "7x". The conversion throws, which skips the
        // rest of the handler, while the line drawn before it remains on the canvas.
        rt::toWhole<std::int16_t>(f.form->textBox("box").text() + "x", "Text");
        f.log.push_back("not reached");
    });
    f.form->on(rt::Event::Click, "cmdB", [&] { f.log.push_back("B"); });
    f.form->load();
    f.click("cmdA");
    f.click("cmdB");

    const std::vector<std::string> expected { "error Text", "B" };
    QCOMPARE(f.log, expected);
    QCOMPARE(test::image(f.form->canvas()).pixelColor(100, 150), QColor(255, 0, 0)); // what was drawn stays
    QVERIFY(f.form->isLoaded());
}

void RuntimeTest::theDefaultReporterNamesTheOperationInAMessageBox()
{
    rt::DesktopFace face;
    rt::Dispatcher dispatcher { face }; // with the reporter a user sees
    // Built by hand because the fixture would replace the reporter under test.
    rt::Form form(window, dispatcher);
    bool handledAfter = false;
    form.on(rt::Event::Click, "cmdA", [&] { form.DrawWidth(0); });
    form.on(rt::Event::Click, "cmdB", [&] { handledAfter = true; });
    form.load();

    QString shown;
    // Has to exist before the click: the click does not return until the box it causes has been
    // closed.
    const Acknowledger acknowledger([&](QMessageBox* box) { shown = box->text(); });
    QTest::mouseClick(rt::widgetOf(form.control("cmdA")), Qt::LeftButton);
    QVERIFY2(shown.startsWith("DrawWidth: "), qPrintable(shown));
    QTest::mouseClick(rt::widgetOf(form.control("cmdB")), Qt::LeftButton);
    QVERIFY(handledAfter);
}

// `which` is an index into the array of throwing functions in the test, so rows and array must be
// kept in step. Only a RuntimeError carries the name of an operation; anything else thrown is
// reported as "Internal error".
void RuntimeTest::whateverAHandlerThrowsIsReportedAndTheNextEventHandled_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("operation");
    QTest::newRow("a runtime error") << 0 << "Line";
    QTest::newRow("a standard exception") << 1 << "Internal error";
    QTest::newRow("an int") << 2 << "Internal error";
    QTest::newRow("a C string") << 3 << "Internal error";
    QTest::newRow("a struct of its own") << 4 << "Internal error";
}

void RuntimeTest::whateverAHandlerThrowsIsReportedAndTheNextEventHandled()
{
    QFETCH(int, which);
    QFETCH(QString, operation);
    struct Odd { };
    const std::function<void()> throws[] = {
        [] { throw rt::RuntimeError("Line", "a coordinate is not a finite number"); },
        [] { throw std::logic_error("broken"); },
        [] { throw 42; },
        [] { throw "text"; },
        [] { throw Odd {}; },
    };
    Fixture f;
    f.form->on(rt::Event::Click, "cmdA", [&] {
        f.click("cmdB"); // waits for this handler
        throws[which]();
    });
    f.form->on(rt::Event::Click, "cmdB", [&] { f.log.push_back(f.dispatcher.busy() ? "B" : "B, not busy?"); });
    f.form->load();
    f.click("cmdA");
    // An exception must not leave the dispatcher marked as busy, or later input would go on
    // waiting for a handler that has already ended.
    QVERIFY(!f.dispatcher.busy());
    f.click("cmdB");
    // A close request still ends the program.
    rt::windowOf(*f.form)->close();
    // The first "B" is the click that was waiting when the handler threw, handled once the error
    // had been reported. The second is the click made afterwards.
    const std::vector<std::string> expected { "error " + operation.toStdString(), "B", "B", "all unloaded" };
    QCOMPARE(f.log, expected);
}

void RuntimeTest::inputWaitingWhenAHandlerFailsIsHandledAfterTheErrorIsAcknowledged()
{
    rt::DesktopFace face;
    rt::Dispatcher dispatcher { face }; // with the reporter a user sees
    rt::Form form(window, dispatcher);
    std::vector<std::string> log;
    // From here on this name hides the layout of the same name, which the form above was built
    // from. It stays null until the form is loaded and exposed; the lambda below captures it by
    // reference and first uses it in A's handler, after it has been set.
    QWindow* window = nullptr;
    QWidget* b = rt::widgetOf(form.control("cmdB"));
    // A click as the window system hands it over: queued for the window,
    // delivered only when an event loop runs.
    auto queueClickOnB = [&] {
        const QPointF at = b->mapTo(rt::windowOf(form), QPointF(b->rect().center()));
        // A click takes both events. The last but one argument gives the buttons held after the
        // event: the left one after the press, none after the release. postEvent takes ownership
        // of the events created here.
        for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease })
            QCoreApplication::postEvent(window,
                new QMouseEvent(type, at, window->mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
    };
    form.on(rt::Event::Click, "cmdA", [&] {
        log.push_back("A");
        queueClickOnB();
        queueClickOnB();
        form.DrawWidth(0);
    });
    // Notes whether the error box is still open when B runs, so input handled too early shows up
    // in the log as a different entry.
    form.on(rt::Event::Click, "cmdB", [&] { log.push_back(QApplication::activeModalWidget() ? "B under the box" : "B"); });
    form.load();
    QVERIFY(QTest::qWaitForWindowExposed(rt::windowOf(form)));
    window = rt::windowOf(form)->windowHandle();

    const Acknowledger acknowledger([&](QMessageBox*) { log.push_back("error acknowledged"); });
    QTest::mouseClick(rt::widgetOf(form.control("cmdA")), Qt::LeftButton);
    // Half a second: input left behind the box is lost, or found only much later.
    QTRY_COMPARE_WITH_TIMEOUT(log.size(), std::size_t(4), 500);
    const std::vector<std::string> expected { "A", "error acknowledged", "B", "B" };
    QCOMPARE(log, expected);
}

void RuntimeTest::invalidPenSettingsAndColoursAreRuntimeErrors_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("operation");
    QTest::newRow("scale mode 2") << 0 << "ScaleMode";
    QTest::newRow("pen width 0") << 1 << "DrawWidth";
    QTest::newRow("pen style 7") << 2 << "DrawStyle";
    // 0x1000000 is one more than 0xFFFFFF, the largest 24-bit colour.
    QTest::newRow("colour beyond 24 bits") << 3 << "Circle";
    QTest::newRow("unknown control") << 4 << "nowhere";
    QTest::newRow("control of another kind") << 5 << "cmdA";
}

void RuntimeTest::invalidPenSettingsAndColoursAreRuntimeErrors()
{
    QFETCH(int, which);
    QFETCH(QString, operation);
    Fixture f;
    const std::function<void()> calls[] = {
        [&] { f.form->ScaleMode(2); },
        [&] { f.form->DrawWidth(0); },
        [&] { f.form->DrawStyle(7); },
        [&] { f.form->Circle(50, 50, 10, 0x1000000); },
        [&] { f.form->textBox("nowhere"); },
        [&] { f.form->textBox("cmdA"); },
    };
    // The call is made from a handler so that its error goes through the dispatcher to the
    // fixture's reporter; called directly, it would throw into the test.
    f.form->on(rt::Event::Click, "cmdA", calls[which]);
    f.form->load();
    f.click("cmdA");
    QCOMPARE(f.log, std::vector<std::string> { "error " + operation.toStdString() });
}

void RuntimeTest::drawingReachesTheScreenWhileAHandlerRuns()
{
    // A handler that keeps drawing for half a second without ever returning
    // to the event loop is shown at display rate: a paint for its first
    // shape, one a frame after it, and one at its end. Each shape costs a
    // millisecond of the face's clock.
    BasicFixture<VirtualTimeFace> f;
    int paintsDuringHandler = 0;
    // busy() counts as 0 or 1, so the paints that show the window on loading, outside any handler,
    // add nothing.
    test::EventSpy counter(QEvent::Paint, [&](QObject*) { paintsDuringHandler += f.dispatcher.busy(); });
    rt::windowOf(*f.form)->installEventFilter(&counter);

    constexpr int shapes = 500;
    f.form->on(rt::Event::Click, "cmdA", [&] {
        f.form->ScaleMode(rt::ScalePixels);
        for (int i = 0; i < shapes; ++i) {
            f.form->Line(0, 100 + i % 50, 200, 100 + i % 50);
            f.face.time.advance(std::chrono::milliseconds(1));
        }
    });
    f.form->load();
    QVERIFY(QTest::qWaitForWindowExposed(rt::windowOf(*f.form)));
    f.click("cmdA");
    const auto interval = f.face.frameTiming().interval;
    // Whole frames in the simulated 500 ms, rounded down. If the interval were 20 ms this would be
    // 25, the expected count 27 with the first and last paint, and the check below would accept 26
    // to 28.
    const int frames = static_cast<int>(std::chrono::milliseconds(shapes) / interval);
    qInfo("%d paints in %d ms of drawing, %d frames of the display", paintsDuringHandler, shapes, frames);
    QVERIFY2(paintsDuringHandler >= frames + 1 && paintsDuringHandler <= frames + 3,
        qPrintable(QStringLiteral("%1 paints, for %2 frames").arg(paintsDuringHandler).arg(frames)));
}

void RuntimeTest::aPresentShowsThePictureAsItStoodWhenTheHandlerPaused()
{
    // A step draws two shapes, then counts down; the next step's first shape
    // must not reach the screen before the frame that shows the whole step.
    BasicFixture<VirtualTimeFace> f;
    const QColor red(255, 0, 0), blue(0, 0, 255), green(0, 255, 0);
    std::vector<std::array<bool, 3>> frames; // which of the three lines each paint showed
    test::EventSpy spy(QEvent::Paint, [&](QObject*) {
        const QImage& image = test::image(f.form->canvas());
        if (f.dispatcher.busy())
            frames.push_back({ image.pixelColor(100, 50) == red, image.pixelColor(100, 60) == blue,
                image.pixelColor(100, 70) == green });
    });
    rt::windowOf(*f.form)->installEventFilter(&spy);
    f.form->on(rt::Event::Click, "cmdA", [&] {
        f.form->ScaleMode(rt::ScalePixels);
        f.form->Line(0, 50, 200, 50, rt::RGB(255, 0, 0));
        f.form->Line(0, 60, 200, 60, rt::RGB(0, 0, 255));
        // Time passes here without any drawing. The frame falls due during this gap, but it can be
        // shown no earlier than the next drawing call, which has to present the red and blue lines
        // before it adds the green one.
        f.face.time.advance(std::chrono::milliseconds(40)); // more than a frame
        f.form->Line(0, 70, 200, 70, rt::RGB(0, 255, 0));
    });
    f.form->load();
    QVERIFY(QTest::qWaitForWindowExposed(rt::windowOf(*f.form)));
    f.click("cmdA");
    const std::array<bool, 3> wholeStep { true, true, false };
    // Looks for one such frame among all of them, because others are legitimate: one with the red
    // line alone, or the last one with all three.
    QVERIFY(std::find(frames.begin(), frames.end(), wholeStep) != frames.end());
}

void RuntimeTest::drawingOutsideAHandlerIsPaintedByTheEventLoop()
{
    Fixture f;
    f.form->load();
    QVERIFY(QTest::qWaitForWindowExposed(rt::windowOf(*f.form)));
    f.form->ScaleMode(rt::ScalePixels);
    f.form->Line(0, 180, 200, 180, rt::RGB(0, 0, 255));
    // Nothing is painted by the drawing call itself outside a handler, so this runs the event loop
    // and retries until the line appears.
    QTRY_COMPARE(rt::windowOf(*f.form)->grab().toImage().pixelColor(100, 180), QColor(0, 0, 255));
}

void RuntimeTest::twipsAndPixelsScaleDrawingAndControlPositions()
{
    Fixture f;
    // Twips until told otherwise.
    f.form->Line(1500, 150, 1500, 2850, rt::RGB(255, 0, 0));
    QCOMPARE(test::image(f.form->canvas()).pixelColor(100, 100), QColor(255, 0, 0));
    f.form->label("lab").setLeft(750);
    // 750 twips / 15 = 50 pixels. The red line above is checked the same way: x = 1500 twips is
    // pixel column 100.
    QCOMPARE(rt::widgetOf(f.form->control("lab"))->x(), 50);

    f.form->ScaleMode(rt::ScalePixels);
    f.form->Line(120, 10, 120, 190, rt::RGB(0, 255, 0));
    QCOMPARE(test::image(f.form->canvas()).pixelColor(120, 100), QColor(0, 255, 0));
    f.form->label("lab").setLeft(147);
    f.form->label("lab").setTop(155.5f);
    // The scale mode applies to control positions as well as to drawing, so 147 is now taken as
    // pixels. The half pixel in 155.5 is rounded up to 156.
    QCOMPARE(rt::widgetOf(f.form->control("lab"))->pos(), QPoint(147, 156));
}

void RuntimeTest::theCanvasDrawsShapesWithFarCoordinatesInEitherUnit_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("pixels") << int(rt::ScalePixels);
    QTest::newRow("twips") << int(rt::ScaleTwips);
}

void RuntimeTest::theCanvasDrawsShapesWithFarCoordinatesInEitherUnit()
{
    QFETCH(int, mode);
    Fixture f;
    f.form->ScaleMode(static_cast<std::int16_t>(mode));
    // A pen 13 wide reaches 6 pixels to either side of the pixel it is centred on. At a device
    // pixel ratio of 1, a line in column 0 therefore inks columns 0 to 6 of the window, which is
    // why column 6 must be red and column 7 must not.
    f.form->DrawWidth(13);
    // A line that runs inside column 0 from far below to far above; in
    // twips it is 15 times nearer and still inside column 0.
    f.form->Line(5.6e-40f, 3.85e37f, 9.4e-38f, -2.0e38f, rt::RGB(255, 0, 0));
    const QImage& image = test::image(f.form->canvas());
    for (int y = 0; y < image.height(); ++y)
        QVERIFY2(image.pixelColor(6, y) == QColor(255, 0, 0) && image.pixelColor(7, y) != QColor(255, 0, 0),
            qPrintable(QString("row %1").arg(y)));
    // A circle too large for any pixel of the window to lie near its rim.
    f.form->DrawWidth(1);
    // Even divided by 15 for twips, this radius is about 2e37 pixels. The circle is an outline, so
    // its centre must keep the background colour.
    f.form->Circle(100, 100, std::numeric_limits<float>::max(), rt::RGB(0, 0, 255));
    QCOMPARE(test::image(f.form->canvas()).pixelColor(100, 100), QColor(0xC0, 0xC0, 0xC0));
}

void RuntimeTest::theRecordingSurfaceKeepsCallsAndHandsThemOn()
{
    Fixture f;
    rt::RecordingSurface recorder(&f.form->canvas());
    f.form->setSurface(&recorder);
    f.form->ScaleMode(rt::ScalePixels);
    f.form->DrawWidth(3);
    f.form->Circle(100, 100, 20.5f, rt::RGB(0, 0, 255));
    // Takes the recorder out before it is destroyed: it is declared after the fixture and so goes
    // first, and the form must not be left drawing on it.
    f.form->setSurface(nullptr);
    f.form->Line(0, 0, 10, 10); // not recorded any more

    const std::vector<rt::DrawCall> expected {
        { rt::DrawCall::ScaleMode, 3, 0, 0, 0, 0, std::nullopt },
        { rt::DrawCall::DrawWidth, 3, 0, 0, 0, 0, std::nullopt },
        { rt::DrawCall::Circle, 0, 100, 100, 20.5f, 0, rt::RGB(0, 0, 255) },
    };
    QVERIFY(recorder.calls() == expected);
    QCOMPARE(f.form->canvas().drawWidth(), std::int16_t(3));
    // The rim lies at x = 100 + 20.5 = 120.5, within the pen's width of 3 at this pixel. Together
    // with the width read back above, this shows that calls reached the canvas as well as the
    // list.
    QCOMPARE(test::image(f.form->canvas()).pixelColor(120, 100), QColor(0, 0, 255));
}

void RuntimeTest::theCanvasSurvivesTheWindowBeingPaintedAgain()
{
    Fixture f;
    f.form->load();
    f.form->ScaleMode(rt::ScalePixels);
    f.form->Line(10, 190, 190, 190, rt::RGB(255, 0, 255));
    rt::windowOf(*f.form)->hide();
    rt::windowOf(*f.form)->show();
    QVERIFY(QTest::qWaitForWindowExposed(rt::windowOf(*f.form)));
    QCOMPARE(rt::windowOf(*f.form)->grab().toImage().pixelColor(100, 190), QColor(255, 0, 255));
}

void RuntimeTest::theCanvasHoldsEightBitsAPixelUntilItsColoursPass256()
{
    // The canvas against the same shapes drawn by the rasteriser straight
    // into a 32-bit picture of the background.
    Fixture f;
    rt::Canvas& canvas = f.form->canvas();
    f.form->ScaleMode(rt::ScalePixels);
    const double ratio = canvas.devicePixelRatio();
    // Pens are a whole number of device pixels wide, and at least one: a ratio of 1.5 gives 2,
    // since lround rounds halves away from zero.
    const int pen = std::max(1, static_cast<int>(std::lround(ratio))); // DrawWidth 1
    const rt::Image& picture = canvas.picture().image();
    rt::Image expected = rt::Image::rgb32(picture.width(), picture.height(), 0xFFC0C0C0);
    // Draws each line twice, through the form and straight into the expected picture, scaling the
    // second by the ratio itself. Draw through this lambda, or add the matching raster call as is
    // done for the circle, or the pictures drift apart.
    auto line = [&](float x1, float y1, float x2, float y2, rt::Color c) {
        f.form->Line(x1, y1, x2, y2, c);
        rt::raster::line(expected, { x1 * ratio, y1 * ratio }, { x2 * ratio, y2 * ratio },
            { pen, 0, test::toQRgb(c) });
    };
    auto same = [&](const char* when) {
        const QString difference = test::firstDifference(test::image(canvas), test::toQImage(expected));
        QVERIFY2(difference.isEmpty(), qPrintable(QString(when) + ": " + difference));
        QCOMPARE(test::image(canvas).devicePixelRatio(), ratio);
    };

    line(10, 20, 190, 40, rt::RGB(255, 0, 0));
    line(10, 30, 190, 180, rt::RGB(0, 0, 255));
    f.form->Circle(100, 100, 50.5f, rt::RGB(0, 255, 0));
    rt::raster::circle(expected, { 100 * ratio, 100 * ratio }, 50.5 * ratio, { pen, 0, 0xFF00FF00 });
    line(190, 20, 10, 150, rt::RGB(255, 0, 0));
    QCOMPARE(test::image(canvas).format(), QImage::Format_Indexed8);
    // The second red line reuses the entry made by the first.
    QCOMPARE(test::image(canvas).colorCount(), 4); // the background and three drawn
    // One byte a pixel, plus at most 3 bytes to fill the row up to a multiple of 4: a width of 201
    // would take 204 bytes.
    QVERIFY(canvas.picture().image().bytesPerRow() <= static_cast<std::size_t>(canvas.picture().image().width() + 3));
    same("in three colours");

    // Colours 5 to 256, then the 257th.
    auto colour = [](int i) { return rt::RGB(1 + i % 200, 3, 5 + i / 200); };
    // These 252 colours and the 4 before them make 256. They are distinct because red runs from 1
    // to 200 and blue then steps from 5 to 6: i = 0 gives (1, 3, 5) and i = 200 gives (1, 3, 6).
    // Those two draw the same line, so the later covers the earlier, yet the table still holds
    // both: it counts colours used, not colours still visible.
    for (int i = 0; i < 252; ++i)
        line(static_cast<float>(i % 200), 0, static_cast<float>(199 - i % 200), 199, colour(i));
    QCOMPARE(test::image(canvas).format(), QImage::Format_Indexed8);
    QCOMPARE(test::image(canvas).colorCount(), 256);
    same("in 256 colours");
    // An eight-bit index has no room for a 257th entry, so the canvas has to change format in the
    // middle of drawing. The comparison after it covers the whole picture, including every pixel
    // converted from the old format.
    line(0, 100, 199, 101, colour(252));
    QCOMPARE(test::image(canvas).format(), QImage::Format_RGB32);
    same("at the 257th colour");
    line(5, 190, 150, 3, colour(253));
    same("after the 258th");
}

void RuntimeTest::optionButtonsAreExclusiveWithinTheirContainer()
{
    static constexpr rt::ControlLayout options[] = {
        { 1, "frmOne", rt::ControlKind::Frame, nullptr, "One", true, 0, { 0, 0, 1500, 1500 }, nullptr, std::nullopt },
        { 2, "opA", rt::ControlKind::OptionButton, "frmOne", "a", true, 1, { 100, 300, 900, 255 }, nullptr,
            std::nullopt },
        { 3, "opB", rt::ControlKind::OptionButton, "frmOne", "b", true, 2, { 100, 600, 900, 255 }, nullptr,
            std::nullopt },
        { 4, "opC", rt::ControlKind::OptionButton, nullptr, "c", true, 3, { 1600, 300, 900, 255 }, nullptr,
            std::nullopt },
    };
    static constexpr rt::FormLayout layout { "frmOptions", "Options", 3000, 3000, 0xC0C0C0, options, {} };
    rt::DesktopFace face;
    rt::Dispatcher dispatcher { face };
    rt::Form form(layout, dispatcher);
    auto value = [&](const char* n) { return form.optionButton(n).value(); };
    QVERIFY(!value("opA") && !value("opB") && !value("opC"));
    form.optionButton("opA").setValue(true);
    form.optionButton("opC").setValue(true);
    form.optionButton("opB").setValue(true);
    // Setting opB cleared opA, which shares its frame, but left opC alone, which sits on the form
    // itself.
    QVERIFY(!value("opA") && value("opB") && value("opC"));
    // Clearing the chosen button must leave the frame with none chosen. A Qt auto-exclusive button
    // ignores setChecked(false) while it is the checked one, so this does not follow from Qt's own
    // grouping.
    form.optionButton("opB").setValue(false);
    QVERIFY(!value("opA") && !value("opB"));
}

void RuntimeTest::aScrollBarValueOutsideItsRangeIsAnError()
{
    Fixture f;
    // One above the maximum of 100. There is no handler here, so the error reaches the test
    // directly; the maximum itself must be accepted.
    QVERIFY_THROWS_EXCEPTION(rt::RuntimeError, f.form->scrollBar("bar").setValue(101));
    f.form->scrollBar("bar").setValue(100);
    QCOMPARE(f.form->scrollBar("bar").value(), std::int16_t(100));
}

// Supplies main(), which creates the application object and runs the slots. The include after it
// brings in the code moc generates for a Q_OBJECT class defined in a source file, and has to
// follow the class definition.
QTEST_MAIN(RuntimeTest)
#include "runtime_test.moc"
