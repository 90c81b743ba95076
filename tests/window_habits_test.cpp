// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the window does for the keyboard and for screen readers, on Qt's
// offscreen platform: the keys on the scroll bar and the buttons, and the
// accessible tree as Qt offers it. (The end-to-end tests check the same in a
// real window, over AT-SPI.)

#include "support.h"

#include "core/forms/canvas.h"

#include <QAccessible>
#include <QScrollBar>
#include <QTest>

// Drives a freshly loaded program through its widgets and compares what they do, and what Qt's
// accessibility interfaces report, with fixed expectations. Functions ending in _data supply the
// rows for the test of the same name. Tests that need a finished picture press Start themselves,
// so no test depends on another having run.
class WindowHabitsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row, so a row that unloads the
    // form leaves nothing behind for the next one.
    void init()
    {
        ondaro = std::make_unique<test::Ondaro>();
        ondaro->load();
    }
    void cleanup() { ondaro.reset(); }

    void keysMoveTheScrollBarTheWayItPoints_data();
    void keysMoveTheScrollBarTheWayItPoints();
    void returnEnterAndSpacePressTheFocusedButton_data();
    void returnEnterAndSpacePressTheFocusedButton();
    void theWindowIsAFrameNamedOndaroHoldingTheShownControls();
    void captionBoxesAreLabelsThatSayTheirShownText_data();
    void captionBoxesAreLabelsThatSayTheirShownText();
    void theScrollBarIsNamedAfterThePaceAndReportsItsValue();
    void thePictureIsAnImageThatSaysWhatItShowsBeforeAndAfterARun();

private:
    QList<QAccessibleInterface*> childrenWithRole(QAccessible::Role role) const;

    std::unique_ptr<test::Ondaro> ondaro;
};

// From 100, a step gives 101 or 99 and a page gives 110 or 90. The last two rows begin at an end,
// where the key must leave the value alone.
void WindowHabitsTest::keysMoveTheScrollBarTheWayItPoints_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    // Step 1, page 10, ends 1 (fast, left) and 30000 (slow, right).
    QTest::newRow("Right towards slow") << 100 << int(Qt::Key_Right) << 101;
    QTest::newRow("Down towards slow") << 100 << int(Qt::Key_Down) << 101;
    QTest::newRow("Page Down towards slow") << 100 << int(Qt::Key_PageDown) << 110;
    QTest::newRow("Left towards fast") << 100 << int(Qt::Key_Left) << 99;
    QTest::newRow("Up towards fast") << 100 << int(Qt::Key_Up) << 99;
    QTest::newRow("Page Up towards fast") << 100 << int(Qt::Key_PageUp) << 90;
    QTest::newRow("Home to the fast end") << 100 << int(Qt::Key_Home) << 1;
    QTest::newRow("End to the slow end") << 100 << int(Qt::Key_End) << 30000;
    QTest::newRow("Right stops at the slow end") << 30000 << int(Qt::Key_Right) << 30000;
    QTest::newRow("Left stops at the fast end") << 1 << int(Qt::Key_Left) << 1;
}

void WindowHabitsTest::keysMoveTheScrollBarTheWayItPoints()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    auto* bar = qobject_cast<QScrollBar*>(ondaro->widget("HScroll1"));
    // In the rows that begin at an end the key changes nothing, so the text compared below was
    // already there before the key.
    bar->setValue(from);
    QTest::keyClick(bar, Qt::Key(key));
    QCOMPARE(bar->value(), to);
    // The Change handler wrote the new value as the delay count.
    QCOMPARE(ondaro->form->textBox("nSpomaleni").text(), std::to_string(to));
}

void WindowHabitsTest::returnEnterAndSpacePressTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    // Six rows, three keys for each button. Qt tells Return, on the main keyboard, from Enter, on
    // the keypad, so both are tried.
    for (const char* button : { "ComSinusovka", "cmdKonec" }) {
        QTest::addRow("Return on %s", button) << button << int(Qt::Key_Return);
        QTest::addRow("Enter on %s", button) << button << int(Qt::Key_Enter);
        QTest::addRow("Space on %s", button) << button << int(Qt::Key_Space);
    }
}

void WindowHabitsTest::returnEnterAndSpacePressTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QWidget* w = ondaro->widget(button.toUtf8().constData());
    w->setFocus();
    QTest::keyClick(w, Qt::Key(key));
    // The two buttons leave different traces: ComSinusovka draws a run and keeps the form loaded,
    // while cmdKonec unloads it, and exactly once.
    if (button == "ComSinusovka") {
        QVERIFY2(ondaro->countOf(rt::DrawCall::Kind::Line) > 4001, "no run was drawn");
        QVERIFY(ondaro->form->isLoaded());
    } else {
        QVERIFY(!ondaro->form->isLoaded());
        QCOMPARE(ondaro->unloads, 1);
    }
    QVERIFY(ondaro->errors.empty());
}

void WindowHabitsTest::theWindowIsAFrameNamedOndaroHoldingTheShownControls()
{
    // Qt owns and caches the interfaces it hands out, so nothing here deletes them.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(rt::windowOf(*ondaro->form));
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QString("Ondaro"));
    QStringList children;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        // A screen reader walks the tree both ways, so each child must be found again at its own
        // index and name the window as its parent.
        QCOMPARE(window->indexOfChild(child), i);
        QCOMPARE(child->parent()->object(), rt::windowOf(*ondaro->form));
        children << child->object()->objectName();
    }
    // The order of the children is not under test. The expected names stand in the order sort()
    // gives, capitals before small letters, and a new name must be put in at its place.
    children.sort();
    QCOMPARE(children,
        QStringList({ "ComSinusovka", "HScroll1", "LabReprezentace", "cmdKonec", "labKlepnuti", "nComplexNum", "nFi",
            "nSineFunction", "nVector", "picture" }));

    // The letters a run reveals join the tree, and so does the message that
    // the run has ended.
    ondaro->pressStart();
    // The ten children listed above, six letters and one message make 17.
    QCOMPARE(window->childCount(), 10 + 6 + 1);
}

void WindowHabitsTest::captionBoxesAreLabelsThatSayTheirShownText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("nSineFunction") << "nSineFunction" << "sine function";
    // The gap before the closing parenthesis is where nFi's phi stands on the screen; phi is a
    // label of its own and is spoken separately.
    QTest::newRow("nVector") << "nVector" << "vector ( r, )";
    QTest::newRow("nFi, phi") << "nFi" << QString(QChar(0x03D5));
    QTest::newRow("nOmega, phi = omega") << "nOmega" << QString::fromUtf16(u"\u03D5 = \u03C9");
}

void WindowHabitsTest::captionBoxesAreLabelsThatSayTheirShownText()
{
    QFETCH(QString, name);
    QFETCH(QString, spoken);
    // Asked of the widget itself and not through the window, because nOmega is not among the
    // window's children before a run.
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(ondaro->widget(name.toUtf8().constData()));
    QCOMPARE(box->role(), QAccessible::StaticText);
    QCOMPARE(box->text(QAccessible::Name), spoken);
    QVERIFY(box->state().readOnly);
    QVERIFY(!box->state().editable);
    QVERIFY(!box->state().focusable);
    // With neither text interface on offer, the box is presented as a plain label and not as a
    // field to move a cursor in.
    QVERIFY(!box->textInterface() && !box->editableTextInterface());
}

void WindowHabitsTest::theScrollBarIsNamedAfterThePaceAndReportsItsValue()
{
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(ondaro->widget("HScroll1"));
    QCOMPARE(bar->role(), QAccessible::ScrollBar);
    QCOMPARE(bar->text(QAccessible::Name), QString("Pace, from fast at the left to slow at the right"));
    // QVERIFY leaves the function when it fails, so the lines below do not go through a null
    // pointer.
    QVERIFY(bar->valueInterface());
    QCOMPARE(bar->valueInterface()->minimumValue().toInt(), 1);
    QCOMPARE(bar->valueInterface()->maximumValue().toInt(), 30000);
    QTest::keyClick(ondaro->widget("HScroll1"), Qt::Key_End);
    // Read through the interface obtained before the key press, which must report the present
    // value and not the one it began with.
    QCOMPARE(bar->valueInterface()->currentValue().toInt(), 30000);
}


// Looks at the window's direct children only, and afresh at each call, so messages that appear or
// vanish between two calls are seen.
QList<QAccessibleInterface*> WindowHabitsTest::childrenWithRole(QAccessible::Role role) const
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(rt::windowOf(*ondaro->form));
    QList<QAccessibleInterface*> found;
    for (int i = 0; i < window->childCount(); ++i) {
        if (window->child(i)->role() == role)
            found << window->child(i);
    }
    return found;
}

// Follows one picture interface through three stages: before the run, at step 100 of it, and after
// it. The name must stay the same throughout while the description changes.
void WindowHabitsTest::thePictureIsAnImageThatSaysWhatItShowsBeforeAndAfterARun()
{
    const QList<QAccessibleInterface*> images = childrenWithRole(QAccessible::Graphic);
    QCOMPARE(images.size(), 1);
    QAccessibleInterface* picture = images[0];
    const QString name = picture->text(QAccessible::Name);
    QVERIFY2(name.startsWith("Picture of a point turning on a circle"), qPrintable(name));
    // Under every control and over the band that Start paints.
    QCOMPARE(picture->object()->parent(), rt::windowOf(*ondaro->form));
    // The picture spans the full width of 781 and reaches the window's lower edge: 111 + 462 =
    // 573.
    QCOMPARE(qobject_cast<QWidget*>(picture->object())->geometry(), QRect(0, 111, 781, 462));
    const QString before = picture->text(QAccessible::Description);
    QVERIFY2(before.startsWith("Nothing is drawn yet"), qPrintable(before));
    QVERIFY(childrenWithRole(QAccessible::Notification).isEmpty());

    // While the run draws: the picture says so, and so does the message that
    // the run has started.
    QString during;
    // Filled in by the hook and compared only after the run, because a failing QCOMPARE inside the
    // lambda would return from the lambda and not from the test.
    QStringList shownDuring;
    test::StepHook hook(&ondaro->form->canvas(), [&](int step) {
        if (step != 100)
            return;
        during = picture->text(QAccessible::Description);
        for (QAccessibleInterface* message : childrenWithRole(QAccessible::Notification))
            shownDuring << message->text(QAccessible::Name);
    });
    // The hook must be in place before Start is pressed, or the run would draw past it and both
    // records would stay empty.
    ondaro->form->setSurface(&hook);
    ondaro->pressStart();
    QVERIFY2(during.startsWith("Being drawn"), qPrintable(during));
    QCOMPARE(shownDuring, QStringList("Drawing the picture. Keys and clicks wait until it is finished."));

    QCOMPARE(picture->text(QAccessible::Name), name);
    const QString after = picture->text(QAccessible::Description);
    for (const char* shown : { "400 degrees", "complex plane", "vector", "sine", "dotted line" })
        QVERIFY2(after.contains(shown), qPrintable(after + " (no '" + shown + "')"));
    // Of the two messages, the one that the run has ended is shown.
    const QList<QAccessibleInterface*> shown = childrenWithRole(QAccessible::Notification);
    // A count of one also shows that the message about the start has gone from the tree.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0]->text(QAccessible::Name), QString("The picture is finished."));
}

// Supplies main, with the application object the widgets need. The class is declared in a source
// file, so its moc output has to be included below.
QTEST_MAIN(WindowHabitsTest)
#include "window_habits_test.moc"
