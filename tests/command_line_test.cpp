// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's options on both faces, with no toolkit linked: one table of
// good, bad and hostile options, each given to the desktop as a command line
// and to the page as an address, with the same verdict on both in each
// face's own words; then what only the command line or only the address
// knows; then help written where it cannot go.

#include "app/command_line.h"
#include "web/address_options.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Action = ondaro::CommandLine::Action;

// Failed checks so far, raised only in fail(). main() turns it into the exit status, so a check
// that does not go through fail() cannot make the test fail.
int failures = 0;

// Counts the failure and returns, so one run reports the failing rows of all the tables instead of
// stopping at the first.
void fail(const std::string& what)
{
    std::printf("FAIL: %s\n", what.c_str());
    ++failures;
}

// Makes text fit for one line of a failure message: control bytes are written out, so a line feed
// becomes \x0a, and anything past 300 bytes is replaced by "...".
std::string shown(std::string_view text)
{
    std::string out;
    for (const char c : text.substr(0, 300)) {
        // Compared as unsigned, because where char is signed the bytes of a UTF-8 letter are
        // negative and would be escaped as control bytes.
        if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(c));
            out += escape;
        } else
            out += c;
    }
    return text.size() > 300 ? out + "..." : out;
}

// The tail of the message for a refused time, shared by both tables that compare whole messages.
// The comparison is exact, so a change in the program's wording must be made here too.
constexpr std::string_view advice = "(give a time from 1ns to 1ms, such as 1us, 500ns or 0.2ms)";
// Where an option's name begins and ends in a message, and what an unknown
// one adds: "{-}" and "{=}", then "{where}".
constexpr std::string_view commandLineWords[] = { "--", "", "" };
constexpr std::string_view addressWords[] = { "", "=",
    " in the address (the page reads steady-pace=TIME, pace=free and fit=none)" };

// Puts one face's words in place of the marks in an error text. "unknown option
// '{-}fast{=}'{where}" becomes "unknown option '--fast'" for the command line, and "unknown option
// 'fast='" followed by the hint for the address.
std::string inWords(std::string text, const std::string_view (&words)[3])
{
    constexpr std::string_view marks[] = { "{-}", "{=}", "{where}" };
    for (int i = 0; i < 3; ++i) {
        // A mark may occur several times, as {-} does in the errors about pace, so the search
        // repeats until none is left. It ends because none of the words contains a mark itself.
        for (std::size_t at; (at = text.find(marks[i])) != std::string::npos;)
            text.replace(at, marks[i].size(), words[i]);
    }
    return text;
}

// One option before it is put in either face's syntax. No value and an empty value are different
// cases: steady-pace without a value means 1us, while steady-pace with an empty one is refused.
struct Given {
    std::string name;
    std::optional<std::string> value;
};

// A verdict: the time per count (-1: the face's own default), or the error.
struct Case {
    std::string name;
    std::vector<Given> options;
    // In nanoseconds, 0 being the busy count. It is not compared when `error` is set, so the 0 in
    // those rows has no meaning.
    long long perCount;
    std::string error; // "ondaro: " and this, with the face's words
};

// Writes each byte other than a letter, digit, '-', '.' or '_' as % and two hex digits. A '&',
// '=', '+' or '%' inside a value then cannot be taken for the query's own syntax, and the two
// bytes of a micro sign become %C2%B5.
std::string encoded(std::string_view text)
{
    constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Unsigned, so that the shift below gives an index from 0 to 15 for bytes above 0x7f too.
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' || b == '.' || b == '_')
            out += c;
        else
            out += { '%', digits[b >> 4], digits[b & 15] };
    }
    return out;
}

std::vector<Case> sharedCases()
{
    const std::string longValue(100000, '7');
    // Fifty characters of two bytes each. The message keeps 40 characters, which is the 80 bytes
    // the last row takes with substr; a cut at 40 bytes would leave just 20 characters.
    std::string micros;
    for (int i = 0; i < 50; ++i)
        micros += "\u00b5";
    // Rows with several options fix the order rules: the last good pace holds, but a bad value is
    // an error even when a good one follows it. The value with a NUL is built with its length, 5,
    // because a plain literal would end at the NUL and test "5us" instead.
    return {
        { "no options: each face's own pace", {}, -1, "" },
        { "steady-pace alone: 1us", { { "steady-pace", {} } }, 1000, "" },
        { "steady-pace=2.5us", { { "steady-pace", "2.5us" } }, 2500, "" },
        { "steady-pace=3, in microseconds", { { "steady-pace", "3" } }, 3000, "" },
        { "steady-pace=7\u00b5s", { { "steady-pace", "7\u00b5s" } }, 7000, "" },
        { "steady-pace=1ns, the shortest", { { "steady-pace", "1ns" } }, 1, "" },
        { "steady-pace=1ms, the longest", { { "steady-pace", "1ms" } }, 1000000, "" },
        { "pace=free: the busy count", { { "pace", "free" } }, 0, "" },
        { "of two good times the last holds", { { "steady-pace", "5us" }, { "steady-pace", "2us" } }, 2000, "" },
        { "free after a steady pace holds", { { "steady-pace", "5us" }, { "pace", "free" } }, 0, "" },
        { "a steady pace after free holds", { { "pace", "free" }, { "steady-pace", "3" } }, 3000, "" },
        { "steady-pace alone after a time: 1us", { { "steady-pace", "5us" }, { "steady-pace", {} } }, 1000, "" },
        { "a bad time before a good one", { { "steady-pace", "bad" }, { "steady-pace", "5us" } }, 0,
            "invalid time per count for {-}steady-pace{=}: 'bad' " + std::string(advice) },
        { "a bad time after a good one", { { "steady-pace", "5us" }, { "steady-pace", "bad" } }, 0,
            "invalid time per count for {-}steady-pace{=}: 'bad' " + std::string(advice) },
        { "a time in seconds", { { "steady-pace", "1s" } }, 0,
            "invalid time per count for {-}steady-pace{=}: '1s' " + std::string(advice) },
        { "a time of zero", { { "steady-pace", "0" } }, 0,
            "invalid time per count for {-}steady-pace{=}: '0' " + std::string(advice) },
        { "a negative time", { { "steady-pace", "-1us" } }, 0,
            "invalid time per count for {-}steady-pace{=}: '-1us' " + std::string(advice) },
        { "a time too long", { { "steady-pace", "2ms" } }, 0,
            "invalid time per count for {-}steady-pace{=}: '2ms' " + std::string(advice) },
        { "a time under a nanosecond", { { "steady-pace", "0.5ns" } }, 0,
            "invalid time per count for {-}steady-pace{=}: '0.5ns' " + std::string(advice) },
        { "an empty time", { { "steady-pace", "" } }, 0,
            "invalid time per count for {-}steady-pace{=}: '' " + std::string(advice) },
        { "a pace that is not free", { { "pace", "slow" } }, 0,
            "invalid pace for {-}pace{=}: 'slow' (give {-}pace=free, or {-}steady-pace=TIME for a steady one)" },
        { "a bad pace after a good time", { { "steady-pace", "5us" }, { "pace", "Free" } }, 0,
            "invalid pace for {-}pace{=}: 'Free' (give {-}pace=free, or {-}steady-pace=TIME for a steady one)" },
        { "pace with no value", { { "pace", {} } }, 0, "missing value after '{-}pace{=}'" },
        { "an unknown option", { { "fast", {} } }, 0, "unknown option '{-}fast{=}'{where}" },
        { "an unknown option with a value", { { "foo", "bar" } }, 0, "unknown option '{-}foo{=}'{where}" },
        { "a misspelt option", { { "steady_pace", "5us" } }, 0, "unknown option '{-}steady_pace{=}'{where}" },
        { "names are read as written, in lower case", { { "PACE", "free" } }, 0, "unknown option '{-}PACE{=}'{where}" },
        { "an unknown option after good ones", { { "steady-pace", "5us" }, { "pace", "free" }, { "x", "1" } }, 0,
            "unknown option '{-}x{=}'{where}" },
        { "hostile: markup in a value is echoed as text", { { "steady-pace", "<img src=x onerror=alert(1)>" } }, 0,
            "invalid time per count for {-}steady-pace{=}: '<img src=x onerror=alert(1)>' " + std::string(advice) },
        { "hostile: a NUL is shown, and the message goes on", { { "steady-pace", std::string("5us\0x", 5) } }, 0,
            "invalid time per count for {-}steady-pace{=}: '5us\\0x' " + std::string(advice) },
        { "hostile: a terminal's escape is shown, not sent", { { "steady-pace", "\x1b[2J\r\n" } }, 0,
            "invalid time per count for {-}steady-pace{=}: '\\x1b[2J\\r\\n' " + std::string(advice) },
        { "hostile: a backslash is shown doubled", { { "pace", "\\0" } }, 0,
            "invalid pace for {-}pace{=}: '\\\\0' (give {-}pace=free, or {-}steady-pace=TIME for a steady one)" },
        { "hostile: a byte of no UTF-8 character", { { "pace", "a\xff\xc3" } }, 0,
            "invalid pace for {-}pace{=}: 'a\\xff\\xc3' (give {-}pace=free, or {-}steady-pace=TIME for a steady one)" },
        { "hostile: a value of 100,000 characters is cut", { { "steady-pace", longValue } }, 0,
            "invalid time per count for {-}steady-pace{=}: '" + std::string(40, '7') + "...' of 100000 characters "
                + std::string(advice) },
        { "a long value is cut by characters, not bytes", { { "pace", micros } }, 0,
            "invalid pace for {-}pace{=}: '" + micros.substr(0, 80)
                + "...' of 50 characters (give {-}pace=free, or {-}steady-pace=TIME for a steady one)" },
    };
}

// The verdict one face gave, against the one wanted.
void expect(const std::string& face, const Case& c, const std::string_view (&words)[3], long long defaultPerCount,
    bool failed, long long perCount, const std::string& message)
{
    // Stays empty for a row that must be accepted; otherwise the prefix is added here, so the
    // table's errors are written without it.
    const std::string want = c.error.empty() ? "" : "ondaro: " + inWords(c.error, words);
    // For a row that must be refused, the refusal is checked first and then the whole message,
    // character by character. The time per count is only printed, to show what ran instead.
    if (!c.error.empty()) {
        if (!failed)
            fail(face + ", " + c.name + ": ran at " + std::to_string(perCount) + " ns, not refused");
        else if (message != want)
            fail(face + ", " + c.name + ": says \"" + shown(message) + "\", not \"" + shown(want) + "\"");
        return;
    }
    // A row of -1 takes the default of the face being tested, 0 for the command line and 1000 for
    // the address, so one row serves both.
    const long long wantPerCount = c.perCount < 0 ? defaultPerCount : c.perCount;
    if (failed)
        fail(face + ", " + c.name + ": refused with \"" + shown(message) + "\"");
    else if (perCount != wantPerCount)
        fail(face + ", " + c.name + ": " + std::to_string(perCount) + " ns a count, not " + std::to_string(wantPerCount));
}

// The ending wanted on each command line error. message() cuts it off so that the two faces'
// errors can be compared with one table, and theCommandLineAlone() checks that it is there.
const std::string tryHelp = "\nTry 'ondaro --help' for more information.\n";

// Puts the program's name first, as in argv, so the tables list just the arguments that follow it.
ondaro::CommandLine commandLine(const std::vector<std::string>& arguments)
{
    std::vector<std::string> all { "ondaro" };
    all.insert(all.end(), arguments.begin(), arguments.end());
    return ondaro::parseCommandLine(all);
}

// The command line's verdict as a message without its last line.
std::string message(const ondaro::CommandLine& command)
{
    const std::string& t = command.text;
    // A text without the ending gets a remark in front, which makes the exact comparison in
    // expect() fail. A run that was not refused gets the remark too, but there expect() ignores
    // the message.
    return t.ends_with(tryHelp) ? t.substr(0, t.size() - tryHelp.size()) : "(no advice to try --help) " + t;
}

// Spells each row in both syntaxes from the same list. A steady pace of 5us followed by pace free
// becomes the arguments "--steady-pace=5us" and "--pace=free", and the query
// "steady-pace=5us&pace=free".
void bothFacesGiveTheSameVerdict()
{
    for (const Case& c : sharedCases()) {
        std::vector<std::string> arguments;
        std::string query;
        for (const Given& g : c.options) {
            // The value is joined with '=' so that an empty one, or one beginning with a dash,
            // stays with its option. It is passed raw, while the query below needs it encoded.
            arguments.push_back("--" + g.name + (g.value ? "=" + *g.value : ""));
            query += (query.empty() ? "" : "&") + encoded(g.name) + (g.value ? "=" + encoded(*g.value) : "");
        }
        const ondaro::CommandLine command = commandLine(arguments);
        expect("the command line", c, commandLineWords, 0, command.action == Action::Fail, command.pace.perCount.count(),
            message(command));
        const web::AddressOptions address = web::readAddressOptions(query);
        // The query is cut to 60 characters in the label, since one row's value alone has 100,000.
        // This face reports a refusal by a non-empty error, where the command line uses its
        // action.
        expect("the address ?" + shown(query).substr(0, 60), c, addressWords, 1000, !address.error.empty(),
            address.pace.perCount.count(), address.error);
    }
}

// What only the command line knows: help, the version, Qt's options, values
// as the next argument, one dash, arguments that are no options.
void theCommandLineAlone()
{
    // `saying` need only occur somewhere in the text, so help can be checked by one telling line.
    // Left empty, it matches any text.
    struct Row {
        std::string name;
        std::vector<std::string> arguments;
        Action action;
        long long perCount; // for Run
        std::string saying; // part of the text
    };
    // The rows after a space show when --steady-pace takes the next argument: "500ns", "-5" and
    // "-.5" are read as its value, but "-platform" is left as an option and the pace is 1us. In
    // the last row the dashes count towards the length: 2 and 38 letters make the 40 shown, 2 and
    // 1000 make 1002.
    const std::vector<Row> rows = {
        { "--help", { "--help" }, Action::ShowHelp, 0, "Usage: ondaro [options]\n" },
        { "-h names the steady pace", { "-h" }, Action::ShowHelp, 0, "  --steady-pace[=TIME]  " },
        { "-help, with one dash", { "-help" }, Action::ShowHelp, 0, "--pace=free" },
        { "--help-all names Qt's options", { "--help-all" }, Action::ShowHelp, 0, " -platform VALUE" },
        { "--help before --version", { "--version", "--help" }, Action::ShowHelp, 0, "Usage" },
        { "--version", { "--version" }, Action::ShowVersion, 0, "Ondaro 1.00\n" },
        { "-v", { "-v" }, Action::ShowVersion, 0, "Ondaro 1.00\n" },
        { "--steady-pace 500ns", { "--steady-pace", "500ns" }, Action::Run, 500, "" },
        { "-steady-pace=3, with one dash", { "-steady-pace=3" }, Action::Run, 3000, "" },
        { "--pace free", { "--pace", "free" }, Action::Run, 0, "" },
        { "--steady-pace before another option: 1us", { "--steady-pace", "-platform", "xcb" }, Action::Run, 1000, "" },
        { "--steady-pace last of a good pair", { "--steady-pace", "bad", "--steady-pace", "5us" }, Action::Fail, 0,
            "'bad'" },
        { "Qt's own options pass", { "-platform", "offscreen", "-style", "fusion", "-reverse", "--display=:0" },
            Action::Run, 0, "" },
        { "Qt's option with the value it needs missing", { "-platform" }, Action::Fail, 0,
            "ondaro: missing value after '-platform'" },
        { "Qt's flag with a value", { "-reverse=yes" }, Action::Fail, 0, "ondaro: option '-reverse' takes no value" },
        { "--help with a value", { "--help=all" }, Action::Fail, 0, "ondaro: option '--help' takes no value" },
        { "an unknown option with one dash", { "-x" }, Action::Fail, 0, "ondaro: unknown option '-x'\n" },
        { "an unknown option beside --help", { "--help", "--fast" }, Action::Fail, 0, "ondaro: unknown option '--fast'" },
        { "a bad time beside --version", { "--steady-pace=soon", "--version" }, Action::Fail, 0, "'soon'" },
        { "a negative time after a space", { "--steady-pace", "-5" }, Action::Fail, 0,
            "invalid time per count for --steady-pace: '-5'" },
        { "a negative fraction after a space", { "--steady-pace", "-.5" }, Action::Fail, 0,
            "invalid time per count for --steady-pace: '-.5'" },
        { "an argument", { "picture.png" }, Action::Fail, 0, "ondaro: unexpected argument 'picture.png'\n" },
        { "--version with an argument", { "--version", "picture.png" }, Action::Fail, 0,
            "ondaro: unexpected argument 'picture.png'" },
        { "--help after an argument", { "picture.png", "--help" }, Action::Fail, 0,
            "ondaro: unexpected argument 'picture.png'" },
        { "an option after -- is an argument", { "--", "--help" }, Action::Fail, 0,
            "ondaro: unexpected argument '--help'" },
        { "-- alone", { "--" }, Action::Run, 0, "" },
        { "a long unknown name is cut", { "--" + std::string(1000, 'k') + "=1" }, Action::Fail, 0,
            "ondaro: unknown option '--" + std::string(38, 'k') + "...' of 1002 characters\n" },
    };
    for (const Row& r : rows) {
        const ondaro::CommandLine command = commandLine(r.arguments);
        // The action is compared first, because the later checks make sense only when it is right:
        // the time per count for Run, the advice to try --help for Fail.
        if (command.action != r.action)
            fail("the command line, " + r.name + ": action " + std::to_string(int(command.action)) + ", not "
                + std::to_string(int(r.action)) + ": " + shown(command.text));
        else if (command.text.find(r.saying) == std::string::npos)
            fail("the command line, " + r.name + ": \"" + shown(command.text) + "\" lacks \"" + r.saying + "\"");
        else if (r.action == Action::Run && command.pace.perCount.count() != r.perCount)
            fail("the command line, " + r.name + ": " + std::to_string(command.pace.perCount.count()) + " ns a count");
        else if (r.action == Action::Fail && !command.text.ends_with(tryHelp))
            fail("the command line, " + r.name + ": no advice to try --help: " + shown(command.text));
    }
}

// What only the address knows: its encoding.
void theAddressAlone()
{
    // Queries here are written by hand, not through encoded(), since the decoding itself is under
    // test. Errors are whole messages with their prefix and the address's words already in place.
    struct Row {
        std::string name;
        std::string query;
        long long perCount; // when good
        std::string error;
    };
    const std::string time = "ondaro: invalid time per count for steady-pace=: ";
    // A part is split at its first '=', so "pace=free=1" has the value "free=1". With two bad
    // options the error is that of the one written first, whichever kind it is. The long name is
    // counted with its '=', hence 1001 characters for 1000 letters.
    const std::vector<Row> rows = {
        { "a point written %2E", "steady-pace=2%2E5us", 2500, "" },
        { "+ is a blank, which a time may have", "steady-pace=+5us", 5000, "" },
        { "a key written with %", "%73teady-pace=5us", 5000, "" },
        { "empty parts are skipped", "&&steady-pace=5us&", 5000, "" },
        { "a % that starts no byte stands for itself", "steady-pace=5us%ZZ", 0, time + "'5us%ZZ' " + std::string(advice) },
        { "a NUL written %00", "steady-pace=%00", 0, time + "'\\0' " + std::string(advice) },
        { "a second = is part of the value", "pace=free=1", 0,
            "ondaro: invalid pace for pace=: 'free=1' (give pace=free, or steady-pace=TIME for a steady one)" },
        { "a key left empty", "=5us", 0, "ondaro: unknown option '='" + std::string(addressWords[2]) },
        { "a long unknown name is cut", std::string(1000, 'k') + "=1", 0,
            "ondaro: unknown option '" + std::string(40, 'k') + "...' of 1001 characters" + std::string(addressWords[2]) },
        { "fit=none, the page's own option", "fit=none&steady-pace=5us", 5000, "" },
        { "a fit that cannot be read", "fit=full", 0,
            "ondaro: invalid fit for fit=: 'full' (give fit=none for one CSS pixel a pixel, or leave it out)" },
        { "fit with no value", "fit", 0, "ondaro: missing value after 'fit='" },
        { "a bad fit after a bad pace: the pace's error", "steady-pace=x&fit=full", 0,
            time + "'x' " + std::string(advice) },
        { "a bad pace after a bad fit: the fit's error", "fit=full&steady-pace=x", 0,
            "ondaro: invalid fit for fit=: 'full' (give fit=none for one CSS pixel a pixel, or leave it out)" },
        { "a script in the key", "%3Cscript%3Ealert(1)%3C%2Fscript%3E", 0,
            "ondaro: unknown option '<script>alert(1)</script>='" + std::string(addressWords[2]) },
    };
    for (const Row& r : rows) {
        const web::AddressOptions a = web::readAddressOptions(r.query);
        // Also catches a good row that was refused, as its wanted error is empty. The time is
        // compared only once the errors agree.
        if (a.error != r.error)
            fail("the address ?" + r.query + ": \"" + shown(a.error) + "\", not \"" + shown(r.error) + "\"");
        else if (r.error.empty() && a.pace.perCount.count() != r.perCount)
            fail("the address ?" + r.query + ": " + std::to_string(a.pace.perCount.count()) + " ns a count");
    }
}

// Help that cannot be written ends with status 1; help written ends with 0.
void aFailedWriteIsReported()
{
    // Writes to this device fail for want of space. Twelve bytes fit in the stream's buffer, so
    // the failure shows only if the text is pushed out before writeText() returns.
    if (std::FILE* full = std::fopen("/dev/full", "w")) {
        if (ondaro::writeText("Ondaro 1.00\n", full) != 1)
            fail("help written to /dev/full: status 0");
        // The stream is closed here, so writeText() must leave it open.
        std::fclose(full);
    } else {
        // A system without the device fails the test rather than passing over the check.
        fail("cannot open /dev/full");
    }
    std::FILE* file = std::tmpfile();
    const std::string text(100000, 'h');
    // A null file is caught first, so writeText() is not called with it.
    if (!file || ondaro::writeText(text, file) != 0)
        fail("help written to a file: not status 0");
    if (file) {
        // Moves back to the start and also writes out what is still buffered; C requires such a
        // step between writing and reading one stream.
        std::rewind(file);
        // One byte more than was written, so that a file with anything added reads back as 100,001
        // bytes and differs. With room for just the text, the extra would go unseen.
        std::string back(text.size() + 1, '\0');
        // Shrinks the string to the bytes read, so a short file differs in length instead of being
        // padded with NULs.
        back.resize(std::fread(back.data(), 1, back.size(), file));
        if (back != text)
            fail("help written to a file: " + std::to_string(back.size()) + " bytes read back");
        std::fclose(file);
    }
}

} // namespace

// The groups share nothing but the failure count, so they can run in any order, and each runs even
// when an earlier one failed.
int main()
{
    bothFacesGiveTheSameVerdict();
    theCommandLineAlone();
    theAddressAlone();
    aFailedWriteIsReported();
    if (failures == 0)
        std::printf("All options read as they should, on both faces\n");
    // Reduced to 0 or 1, because POSIX systems keep just the low eight bits of the status and 256
    // failures would read as success.
    return failures == 0 ? 0 : 1;
}
