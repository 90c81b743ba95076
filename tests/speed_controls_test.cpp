// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up, the controls that write the delay count, and Exit.

#include "support.h"

#include <QAbstractButton>
#include <QScrollBar>
#include <QTest>

using test::Ondaro;

// Drives the speed controls and the two ways of closing the window through the Qt widgets, then
// checks the outcome on the form's own objects. Each data function supplies the rows for the test
// of the same name, and each row builds a fresh Ondaro, so no delay count, selection or unload
// tally carries over from one row to the next.
class SpeedControlsTest : public QObject {
    Q_OBJECT

private slots:
    void theSpeedWritersLeaveTheDelayCountAndSelection_data();
    void theSpeedWritersLeaveTheDelayCountAndSelection();
    void exitUnloadsTheWindowAndEndsTheProgram_data();
    void exitUnloadsTheWindowAndEndsTheProgram();
};

void SpeedControlsTest::theSpeedWritersLeaveTheDelayCountAndSelection_data()
{
    QTest::addColumn<QStringList>("actions"); // "bar N" or the name of an option to click
    QTest::addColumn<QString>("delayCount");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("bar");

    QTest::newRow("after start-up") << QStringList {} << "1" << "opRxchlá" << 1;
    // The bar starts at 1, and QScrollBar::setValue with the current value emits no change, so the
    // detour over 2 makes the return to 1 a real one.
    QTest::newRow("bar back at its low end") << QStringList { "bar 2", "bar 1" } << "1" << "opRxchlá" << 1;
    QTest::newRow("bar at n") << QStringList { "bar 1234" } << "1234" << "opRxchlá" << 1234;
    QTest::newRow("bar at its high end") << QStringList { "bar 30000" } << "30000" << "opRxchlá" << 30000;
    QTest::newRow("Pomalejší") << QStringList { "opPomalejší" } << "15000" << "opPomalejší" << 1;
    QTest::newRow("Pomalá") << QStringList { "opPomalá" } << "30000" << "opPomalá" << 1;
    QTest::newRow("Rychlá after Pomalá") << QStringList { "opPomalá", "opRxchlá" } << "1" << "opRxchlá" << 1;
    // Bar and options write the same count but don't move each other: the bar, used last, sets 77
    // while opPomalá stays selected. The next row is the reverse, 15000 with the bar still at 500.
    QTest::newRow("bar after an option") << QStringList { "opPomalá", "bar 77" } << "77" << "opPomalá" << 77;
    QTest::newRow("an option after the bar")
        << QStringList { "bar 500", "opPomalejší" } << "15000" << "opPomalejší" << 500;
}

void SpeedControlsTest::theSpeedWritersLeaveTheDelayCountAndSelection()
{
    QFETCH(QStringList, actions);
    QFETCH(QString, delayCount);
    QFETCH(QString, selected);
    QFETCH(int, bar);

    Ondaro ondaro;
    ondaro.load();
    for (const QString& action : actions) {
        // For "bar 1234", mid(4) drops the prefix and its space and leaves "1234".
        if (action.startsWith("bar "))
            qobject_cast<QScrollBar*>(ondaro.widget("HScroll1"))->setValue(action.mid(4).toInt());
        else
            qobject_cast<QAbstractButton*>(ondaro.widget(action.toUtf8().constData()))->click();
    }

    QCOMPARE(QString::fromStdString(ondaro.form->textBox("nSpomaleni").text()), delayCount);
    // Checking all three also catches a second button left on beside the selected one.
    for (const char* option : { "opPomalá", "opPomalejší", "opRxchlá" })
        QCOMPARE(ondaro.form->optionButton(option).value(), selected == QString::fromUtf8(option));
    QCOMPARE(int(ondaro.form->scrollBar("HScroll1").value()), bar);
    QVERIFY(ondaro.errors.empty());
}

void SpeedControlsTest::exitUnloadsTheWindowAndEndsTheProgram_data()
{
    QTest::addColumn<bool>("byWindowManager");
    QTest::newRow("Exit button") << false;
    QTest::newRow("window closed") << true;
}

void SpeedControlsTest::exitUnloadsTheWindowAndEndsTheProgram()
{
    QFETCH(bool, byWindowManager);
    Ondaro ondaro;
    ondaro.load();
    // Closing only after the window is exposed gives the isVisible check below something to prove.
    QVERIFY(QTest::qWaitForWindowExposed(rt::windowOf(*ondaro.form)));
    if (byWindowManager)
        rt::windowOf(*ondaro.form)->close();
    else
        ondaro.click("cmdKonec");
    QVERIFY(!ondaro.form->isLoaded());
    QVERIFY(!rt::windowOf(*ondaro.form)->isVisible());
    QCOMPARE(ondaro.unloads, 1);
}

QTEST_MAIN(SpeedControlsTest)
#include "speed_controls_test.moc"
