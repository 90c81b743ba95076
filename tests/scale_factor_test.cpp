// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The scale factors in the environment that the program refuses before it
// makes a window, read as it reads them at start-up: a refused one would
// otherwise leave a process running with no window to show for it.

#include "desktop/application.h"

#include <QString>
#include <QTest>

// Each data row puts one value into one of Qt's two scale variables, calls rt::badScaleFactor and
// compares its verdict with the row's. An empty string from that call means accepted; a refusal
// must also name the variable at fault. Cleanup after each row keeps the rows independent.
class ScaleFactorTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Both go, whichever the row set: a leftover value could decide the result of a later row
        // for the other variable.
        qunsetenv("QT_SCALE_FACTOR");
        qunsetenv("QT_SCREEN_SCALE_FACTORS");
    }
    void onlyFiniteFactorsAboveZeroAreTaken_data();
    void onlyFiniteFactorsAboveZeroAreTaken();
};

void ScaleFactorTest::onlyFiniteFactorsAboveZeroAreTaken_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("refused");
    QTest::newRow("0") << QByteArray("QT_SCALE_FACTOR") << QByteArray("0") << true;
    QTest::newRow("-0") << QByteArray("QT_SCALE_FACTOR") << QByteArray("-0") << true;
    QTest::newRow("-1") << QByteArray("QT_SCALE_FACTOR") << QByteArray("-1") << true;
    QTest::newRow("nan") << QByteArray("QT_SCALE_FACTOR") << QByteArray("nan") << true;
    QTest::newRow("inf") << QByteArray("QT_SCALE_FACTOR") << QByteArray("inf") << true;
    QTest::newRow("a word") << QByteArray("QT_SCALE_FACTOR") << QByteArray("fast") << true;
    // Above zero as a double, but it would round to 0 in a float.
    QTest::newRow("1e-300") << QByteArray("QT_SCALE_FACTOR") << QByteArray("1e-300") << false;
    QTest::newRow("1") << QByteArray("QT_SCALE_FACTOR") << QByteArray("1") << false;
    QTest::newRow("1.5 in spaces") << QByteArray("QT_SCALE_FACTOR") << QByteArray(" 1.5 ") << false;
    // Only spaces: taken, though it holds no number, while a word is refused.
    QTest::newRow("empty") << QByteArray("QT_SCALE_FACTOR") << QByteArray("  ") << false;
    // One bad entry refuses the whole list, even after a good one.
    QTest::newRow("screens, one 0") << QByteArray("QT_SCREEN_SCALE_FACTORS") << QByteArray("a=2;b=0") << true;
    QTest::newRow("screens, one nan") << QByteArray("QT_SCREEN_SCALE_FACTORS") << QByteArray("2;nan") << true;
    // The closing semicolon leaves an empty last entry, which must not count as bad.
    QTest::newRow("screens, all fine") << QByteArray("QT_SCREEN_SCALE_FACTORS") << QByteArray("a=2;b=1.25;")
                                       << false;
}

void ScaleFactorTest::onlyFiniteFactorsAboveZeroAreTaken()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(bool, refused);
    qputenv(variable.constData(), value);
    const QString problem = rt::badScaleFactor();
    QCOMPARE(!problem.isEmpty(), refused);
    // Accepted rows have no message to search.
    if (refused)
        QVERIFY2(problem.contains(QString::fromLatin1(variable)), qPrintable(problem));
}

QTEST_GUILESS_MAIN(ScaleFactorTest)
#include "scale_factor_test.moc"
