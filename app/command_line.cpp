#include "app/command_line.h"

#include "app/program.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace ondaro {

namespace {

using namespace std::chrono_literals;

constexpr const char* paceOption = "steady-pace";
constexpr std::chrono::nanoseconds defaultPerCount = 1us;
constexpr std::chrono::nanoseconds shortestPerCount = 1ns;
constexpr std::chrono::nanoseconds longestPerCount = 1ms;

// Qt's own options, which QApplication takes out of the command line: those
// that take a value, then those that do not.
constexpr const char* qtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry", "qwindowicon",
    "icon", "qwindowtitle", "title", "session", "display", "name", "style", "stylesheet", "qmljsdebugger",
};
constexpr const char* qtFlags[] = { "reverse", "widgetcount", "nograb", "dograb", "testability" };

// A time per count: a number with the unit ns, us (or µs) or ms, or none for
// microseconds.
std::optional<std::chrono::nanoseconds> parsePerCount(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(R"(^\s*(\d+(?:\.\d*)?|\.\d+)\s*(ns|us|µs|ms)?\s*$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const double number = match.captured(1).toDouble();
    const QString unit = match.captured(2);
    const double perUnit = unit == QLatin1String("ns") ? 1 : unit == QLatin1String("ms") ? 1e6 : 1e3;
    const double nanoseconds = std::round(number * perUnit);
    if (nanoseconds < shortestPerCount.count() || nanoseconds > longestPerCount.count())
        return std::nullopt;
    return std::chrono::nanoseconds(static_cast<std::int64_t>(nanoseconds));
}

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
    // value, unless a value follows it as the next argument.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool bare = a == QLatin1String("--steady-pace") || a == QLatin1String("-steady-pace");
        if (bare && (i + 1 == args.size() || args[i + 1].startsWith(QLatin1Char('-'))))
            args[i] = QStringLiteral("--steady-pace=%1ns").arg(defaultPerCount.count());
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
    if (!parser.positionalArguments().isEmpty())
        return failure(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().constFirst()));

    CommandLine result;
    if (parser.isSet(pace)) {
        const QString value = parser.value(pace);
        const auto perCount = parsePerCount(value);
        if (!perCount)
            return failure(QStringLiteral("invalid time per count for --steady-pace: '%1' (give a time from "
                                          "1ns to 1ms, such as 1us, 500ns or 0.2ms)")
                               .arg(value));
        result.pace.perCount = *perCount;
    }
    return result;
}

} // namespace ondaro
