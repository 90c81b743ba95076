// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_line.h"

#include "app/options.h"
#include "app/version.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ondaro {

namespace {

// The command line's own options, then Qt's, which QApplication takes out
// of the command line itself: those that take a value, then those that do
// not.
constexpr KnownOption desktopOptions[] = {
    { "h", OptionValue::None },
    { "help", OptionValue::None },
    { "help-all", OptionValue::None },
    { "v", OptionValue::None },
    { "version", OptionValue::None },
    { "platform", OptionValue::Required },
    { "platformpluginpath", OptionValue::Required },
    { "platformtheme", OptionValue::Required },
    { "plugin", OptionValue::Required },
    { "qwindowgeometry", OptionValue::Required },
    { "geometry", OptionValue::Required },
    { "qwindowicon", OptionValue::Required },
    { "icon", OptionValue::Required },
    { "qwindowtitle", OptionValue::Required },
    { "title", OptionValue::Required },
    { "session", OptionValue::Required },
    { "display", OptionValue::Required },
    { "name", OptionValue::Required },
    { "style", OptionValue::Required },
    { "stylesheet", OptionValue::Required },
    { "qmljsdebugger", OptionValue::Required },
    { "reverse", OptionValue::None },
    { "widgetcount", OptionValue::None },
    { "nograb", OptionValue::None },
    { "dograb", OptionValue::None },
    { "testability", OptionValue::None },
};
// Where Qt's options begin in the table.
constexpr std::string_view firstQtOption = "platform";

// The text repeats by hand what options.cpp decides (the option names, the word free, the 1us
// default), so a change there is needed here too. The 2 minutes are 4001 steps of 30000 counts at
// 1us, about 120 s.
constexpr std::string_view help = "Usage: ondaro [options]\n"
                                  "Shows how a point turning on a circle traces a sine curve. Press Start to run the\n"
                                  "animation; the scroll bar sets its pace, from fast at the left to slow at the right.\n"
                                  "Qt's own options, such as -platform, -display or -style, are passed on to Qt.\n"
                                  "\n"
                                  "Options:\n"
                                  "  -h, --help            Displays help on commandline options.\n"
                                  "  --help-all            Displays help including Qt specific options.\n"
                                  "  -v, --version         Displays version information.\n"
                                  "  --steady-pace[=TIME]  Makes every count of the delay after each animation\n"
                                  "                        step last TIME, whatever the processor: 1us if TIME is\n"
                                  "                        left out, 2 minutes a run at the slow end. TIME is a\n"
                                  "                        number with the unit ns, us or ms (none: microseconds),\n"
                                  "                        from 1ns to 1ms.\n"
                                  "  --pace=free           Counts the delay down as fast as the processor goes,\n"
                                  "                        as without options.\n"
                                  "\n"
                                  "An unknown option, or a value that cannot be read, is an error wherever it\n"
                                  "stands; of --steady-pace and --pace given more than once, the last holds.\n";

// Adds the program's name, which ReadOptions::error leaves out, and a hint to every error.
CommandLine failure(const std::string& message)
{
    return { CommandLine::Action::Fail, "ondaro: " + message + "\nTry 'ondaro --help' for more information.\n", {} };
}

// Matches one exact name: -h is recorded as h, not as help, so callers ask for both forms.
bool given(const ReadOptions& read, std::string_view name)
{
    return std::find(read.faceOptions.begin(), read.faceOptions.end(), name) != read.faceOptions.end();
}

// Whether the argument after an option whose value may be left out is its
// value: anything but another option. A dash followed by a digit or a point
// is a negative number, and wrong as a time.
bool readsAsValue(std::string_view next)
{
    // The empty test comes first, as next[0] needs a character. After --steady-pace, -5us gives
    // true, so the message is about a bad time and not an unknown option; -h gives false and is
    // read on its own.
    return next.empty() || next[0] != '-' || next == "-"
        || (next.size() > 1 && ((next[1] >= '0' && next[1] <= '9') || next[1] == '.'));
}

} // namespace

// Works in two passes: the loop only splits the arguments into options and keeps the first stray
// one, then readOptions judges the options. So a mistake at the end of the line wins over --help
// at its start.
CommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    std::vector<Option> options;
    std::optional<std::string> stray; // the first argument that is no option
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") {
            // What follows is no option.
            if (i + 1 < arguments.size() && !stray)
                stray = arguments[i + 1];
            break;
        }
        // An empty argument or a lone dash counts as stray; the size test also makes argument[1]
        // below valid.
        if (argument.size() < 2 || argument[0] != '-') {
            if (!stray)
                stray = argument;
            continue;
        }
        const std::size_t dashes = argument[1] == '-' ? 2 : 1;
        const std::size_t equals = argument.find('=', dashes);
        Option option;
        // Without an equals sign equals is npos, and substr takes the whole argument. An option
        // that ends in an equals sign gets an empty value, which is not the same as none.
        option.written = argument.substr(0, equals);
        option.name = option.written.substr(dashes);
        if (equals != std::string::npos)
            option.value = argument.substr(equals + 1);
        const KnownOption* known = findOption(option.name, desktopOptions);
        // A required value takes the next argument even if it starts with a dash: -title -x makes
        // -x the title. The ++i keeps that argument from being read again. If none is left,
        // readOptions reports the missing value.
        if (known && !option.value && i + 1 < arguments.size()) {
            if (known->value == OptionValue::Required
                || (known->value == OptionValue::Optional && readsAsValue(arguments[i + 1])))
                option.value = arguments[++i];
        }
        options.push_back(std::move(option));
    }

    const ReadOptions read = readOptions(options, commandLineSpelling, desktopOptions);
    if (!read.error.empty())
        return failure(read.error);
    // A stray argument is an error, also beside --help or --version.
    if (stray)
        return failure("unexpected argument " + quoted(*stray));
    // The widest request wins, in whatever order they were given: --help-all, then --help, then
    // --version.
    if (given(read, "help-all")) {
        std::string text(help);
        text += "\nQt's own options, passed on to Qt:\n ";
        // Lists from the first Qt option to the end of the table, so new options of the program's
        // own have to stand before platform there.
        const auto qt = std::find_if(std::begin(desktopOptions), std::end(desktopOptions),
            [](const KnownOption& o) { return o.name == firstQtOption; });
        // Counts the one space that starts each line. The first four words take the column from 1
        // to 17, 43, 64 and 78; -qwindowgeometry VALUE would add 23 and pass 80, so it opens a new
        // line.
        std::size_t column = 1;
        for (auto known = qt; known != std::end(desktopOptions); ++known) {
            const std::string word = " -" + std::string(known->name) + (known->value == OptionValue::None ? "" : " VALUE");
            if (column + word.size() > 80) {
                text += "\n ";
                column = 1;
            }
            text += word;
            column += word.size();
        }
        return { CommandLine::Action::ShowHelp, text + "\n", {} };
    }
    if (given(read, "help") || given(read, "h"))
        return { CommandLine::Action::ShowHelp, std::string(help), {} };
    if (given(read, "version") || given(read, "v"))
        return { CommandLine::Action::ShowVersion, "Ondaro " ONDARO_VERSION_TEXT "\n", {} };
    return { CommandLine::Action::Run, {}, read.pace.value_or(rt::Pace {}) };
}

int writeText(std::string_view text, std::FILE* out)
{
    // Cleared so that a value left by an earlier call is not reported as the cause of this
    // failure.
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // After fwrite the text may still sit in the stream's buffer, so a full disk may show only at
    // the flush.
    if (std::fflush(out) == 0 && written && !std::ferror(out))
        return 0;
    // Saved before fprintf, which may change errno. It can be 0 if the stream's error flag was set
    // earlier, hence the fallback wording.
    const int error = errno;
    std::fprintf(stderr, "ondaro: cannot write to standard output: %s\n",
        error ? std::strerror(error) : "the stream is closed or full");
    return 1;
}

} // namespace ondaro
