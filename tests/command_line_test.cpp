// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's command line, as one table: what each form of it asks for.

#include "app/command_line.h"

#include <QTest>

#include <chrono>
#include <string>
#include <vector>

using Action = ondaro::CommandLine::Action;
Q_DECLARE_METATYPE(Action)

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void eachCommandLineAsksForWhatItSays_data();
    void eachCommandLineAsksForWhatItSays();
};

void CommandLineTest::eachCommandLineAsksForWhatItSays_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<qint64>("nanosecondsPerCount"); // for Run
    QTest::addColumn<QString>("saying"); // part of the text shown

    QTest::newRow("nothing: the animation at the processor's own pace") << QStringList {} << Action::Run << 0LL << "";
    QTest::newRow("--help") << QStringList { "--help" } << Action::ShowHelp << 0LL << "Usage: ondaro [options]";
    QTest::newRow("-h names the steady pace") << QStringList { "-h" } << Action::ShowHelp << 0LL << "--steady-pace[=TIME]";
    QTest::newRow("--version") << QStringList { "--version" } << Action::ShowVersion << 0LL << "Ondaro 1.00\n";
    QTest::newRow("-v") << QStringList { "-v" } << Action::ShowVersion << 0LL << "Ondaro 1.00\n";
    QTest::newRow("--steady-pace alone: 1 us") << QStringList { "--steady-pace" } << Action::Run << 1000LL << "";
    QTest::newRow("--steady-pace before another option")
        << QStringList { "--steady-pace", "-platform", "xcb" } << Action::Run << 1000LL << "";
    QTest::newRow("--steady-pace=2.5us") << QStringList { "--steady-pace=2.5us" } << Action::Run << 2500LL << "";
    QTest::newRow("--steady-pace 500ns") << QStringList { "--steady-pace", "500ns" } << Action::Run << 500LL << "";
    QTest::newRow("--steady-pace=0.2ms") << QStringList { "--steady-pace=0.2ms" } << Action::Run << 200000LL << "";
    QTest::newRow("--steady-pace=3: microseconds") << QStringList { "--steady-pace=3" } << Action::Run << 3000LL << "";
    QTest::newRow("--steady-pace=1ns, the shortest") << QStringList { "--steady-pace=1ns" } << Action::Run << 1LL << "";
    QTest::newRow("--steady-pace=1ms, the longest") << QStringList { "--steady-pace=1ms" } << Action::Run << 1000000LL
                                                    << "";
    QTest::newRow("Qt's own options pass") << QStringList { "-platform", "offscreen", "-style", "fusion", "-reverse" }
                                           << Action::Run << 0LL << "";
    QTest::newRow("an unknown option") << QStringList { "--fast" } << Action::Fail << 0LL
                                       << "ondaro: Unknown option 'fast'.";
    QTest::newRow("an argument") << QStringList { "picture.png" } << Action::Fail << 0LL
                                 << "ondaro: unexpected argument 'picture.png'";
    QTest::newRow("a time that is no number") << QStringList { "--steady-pace=slow" } << Action::Fail << 0LL
                                              << "invalid time per count for --steady-pace: 'slow'";
    QTest::newRow("a time in seconds") << QStringList { "--steady-pace=1s" } << Action::Fail << 0LL
                                       << "invalid time per count for --steady-pace: '1s'";
    QTest::newRow("a time of zero") << QStringList { "--steady-pace=0" } << Action::Fail << 0LL
                                    << "invalid time per count";
    QTest::newRow("a negative time") << QStringList { "--steady-pace=-1us" } << Action::Fail << 0LL
                                     << "invalid time per count";
    QTest::newRow("a time too long") << QStringList { "--steady-pace=2ms" } << Action::Fail << 0LL
                                     << "invalid time per count";
    QTest::newRow("a time under a nanosecond") << QStringList { "--steady-pace=0.5ns" } << Action::Fail << 0LL
                                               << "invalid time per count for --steady-pace: '0.5ns'";
    QTest::newRow("a time a little over 1ms") << QStringList { "--steady-pace=1000.0001us" } << Action::Fail << 0LL
                                              << "invalid time per count";
    QTest::newRow("a negative time after a space") << QStringList { "--steady-pace", "-5" } << Action::Fail << 0LL
                                                   << "invalid time per count for --steady-pace: '-5'";
    QTest::newRow("a negative fraction after a space") << QStringList { "--steady-pace", "-.5" } << Action::Fail
                                                       << 0LL << "invalid time per count for --steady-pace: '-.5'";
    QTest::newRow("--version with an argument") << QStringList { "--version", "picture.png" } << Action::Fail << 0LL
                                                << "ondaro: unexpected argument 'picture.png'";
    QTest::newRow("--help with an argument") << QStringList { "picture.png", "--help" } << Action::Fail << 0LL
                                             << "ondaro: unexpected argument 'picture.png'";
    QTest::newRow("--steady-pace in microseconds, µs") << QStringList { "--steady-pace=7µs" } << Action::Run
                                                       << 7000LL << "";
    QTest::newRow("an empty time") << QStringList { "--steady-pace=" } << Action::Fail << 0LL
                                   << "invalid time per count";
}

void CommandLineTest::eachCommandLineAsksForWhatItSays()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(qint64, nanosecondsPerCount);
    QFETCH(QString, saying);
    std::vector<std::string> args { "ondaro" };
    for (const QString& a : arguments)
        args.push_back(a.toStdString());
    const ondaro::CommandLine command = ondaro::parseCommandLine(args);
    QCOMPARE(command.action, action);
    QVERIFY2(QString::fromStdString(command.text).contains(saying), command.text.c_str());
    if (action == Action::Run)
        QCOMPARE(command.pace.perCount.count(), nanosecondsPerCount);
    if (action == Action::Fail)
        QVERIFY(QString::fromStdString(command.text).endsWith("Try 'ondaro --help' for more information.\n"));
}

QTEST_MAIN(CommandLineTest)
#include "command_line_test.moc"
