// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_line.h"

#include "app/program.h"
#include "core/pace/time_text.h"

#include <QCommandLineParser>
#include <QStringList>

namespace ondaro {

namespace {

using namespace std::chrono_literals;

constexpr const char* paceOption = "steady-pace";
constexpr std::chrono::nanoseconds defaultPerCount = 1us;

// Qt's own options, which QApplication takes out of the command line: those
// that take a value, then those that do not.
constexpr const char* qtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry", "qwindowicon",
    "icon", "qwindowtitle", "title", "session", "display", "name", "style", "stylesheet", "qmljsdebugger",
};
constexpr const char* qtFlags[] = { "reverse", "widgetcount", "nograb", "dograb", "testability" };

CommandLine failure(const QString& message)
{
    return { CommandLine::Action::Fail,
        "ondaro: " + message.toStdString() + "\nTry 'ondaro --help' for more information.\n", {} };
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    QStringList args;
    for (const std::string& a : arguments)
        args << QString::fromLocal8Bit(a.c_str());
    // --steady-pace may stand alone, for the default time: give it that
    // value, unless a value follows it as the next argument. A next argument
    // that starts with a dash is another option, unless a digit or a point
    // follows the dash: that is a negative time, and wrong as a time.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool bare = a == QLatin1String("--steady-pace") || a == QLatin1String("-steady-pace");
        if (!bare)
            continue;
        if (i + 1 == args.size()) {
            args[i] = QStringLiteral("--steady-pace=%1ns").arg(defaultPerCount.count());
            continue;
        }
        const QString& next = args[i + 1];
        const bool negative = next.size() > 1 && next[0] == QLatin1Char('-')
            && (next[1].isDigit() || next[1] == QLatin1Char('.'));
        if (negative) {
            args[i] = QStringLiteral("--steady-pace=") + next;
            args.removeAt(i + 1);
        } else if (next.startsWith(QLatin1Char('-'))) {
            args[i] = QStringLiteral("--steady-pace=%1ns").arg(defaultPerCount.count());
        }
    }

    QCommandLineParser parser;
    // Qt spells its options with one dash: -platform, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Shows how a point turning on a circle traces a sine curve. Press Start to run the\n"
        "animation; the scroll bar sets its pace, from fast at the left to slow at the right.\n"
        "Qt's own options, such as -platform, -display or -style, are passed on to Qt."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    QCommandLineOption pace(QString::fromLatin1(paceOption),
        QStringLiteral("Makes every count of the delay after each animation step last TIME, whatever the "
                       "processor: 1us if TIME is left out, 2 minutes a run at the slow end. TIME is a number "
                       "with the unit ns, us or ms (none: microseconds), from 1ns to 1ms."),
        QStringLiteral("TIME"));
    parser.addOption(pace);
    for (const char* name : qtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : qtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    if (!parser.parse(args))
        return failure(parser.errorText());
    // A stray argument is an error, also beside --help or --version.
    if (!parser.positionalArguments().isEmpty())
        return failure(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().constFirst()));
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        QString text = parser.helpText();
        // The parser names the program after the path it was started by once
        // an application object exists, and "<executable_name>" before; the
        // program's name is the one to show.
        text = QStringLiteral("Usage: ondaro [options]") + text.mid(text.indexOf(QLatin1Char('\n')));
        text.replace(QLatin1String("--steady-pace <TIME>"), QLatin1String("--steady-pace[=TIME]"));
        return { CommandLine::Action::ShowHelp, text.toStdString(), {} };
    }
    if (parser.isSet(version))
        return { CommandLine::Action::ShowVersion,
            std::string(identity().productName) + " " + identity().version + "\n", {} };

    CommandLine result;
    if (parser.isSet(pace)) {
        const QString value = parser.value(pace);
        const auto perCount = parseTimePerCount(value.toStdString());
        if (!perCount)
            return failure(QStringLiteral("invalid time per count for --steady-pace: '%1' (%2)")
                               .arg(value, QString::fromUtf8(timePerCountAdvice.data(),
                                               static_cast<qsizetype>(timePerCountAdvice.size()))));
        result.pace.perCount = *perCount;
    }
    return result;
}

} // namespace ondaro
