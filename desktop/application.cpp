// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/application.h"

#include "core/forms/form.h"
#include "desktop/busy_cursor.h"
#include "desktop/fonts.h"
#include "desktop/window_watch.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <vector>
#include <csignal>
#include <sys/mman.h>
#include <unistd.h>

namespace rt {

namespace {

// What Qt says while it connects to the display. Kept back until the
// connection stands, so that a failure can be told in one clear line instead
// of Qt's advice to reinstall the program; afterwards it is written out as
// Qt would have.
QStringList startupMessages;

// The X display named by Qt's -display option, read before Qt takes the
// option out of the command line; empty when there is none.
QByteArray displayOption;

// The program's name in messages.
const char* programName = "ondaro";

void writeToStandardError(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
}

// Ends the program with status 1 and one line on standard error. Not
// abort(): a setting or a lack of memory is no crash, and leaves no core.
[[noreturn]] void endWith(const QString& what)
{
    writeToStandardError(QStringLiteral("%1: %2\n").arg(QString::fromUtf8(programName), what));
    std::fflush(stderr);
    _exit(1);
}

// Out of memory, said without asking for any: the new-handler and the
// terminate handler run where every allocation may fail.
[[noreturn]] void endOutOfMemory()
{
    static constexpr char tail[] = ": out of memory; the program cannot go on.\n";
    const std::size_t length = std::char_traits<char>::length(programName);
    if (write(STDERR_FILENO, programName, length) < 0 || write(STDERR_FILENO, tail, sizeof tail - 1) < 0) { }
    _exit(1);
}

// Whether the process is short of address space: a few thread stacks'
// worth cannot be had. (Reserved and given back at once, never touched.)
bool shortOfMemory()
{
    constexpr std::size_t probe = 64u << 20;
    void* p = mmap(nullptr, probe, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
        return true;
    munmap(p, probe);
    return false;
}

// Qt's painting does not check every allocation it makes: a buffer for a
// path or a glyph that could not grow is written through a null pointer.
// Such a fault while the process is short of address space is a lack of
// memory, and ends the program as one. Any other fault goes on to the
// handler there was before (the system's, or a sanitizer's), as if this one
// were not there. Only system calls run here: mmap and write are safe in a
// signal handler in practice, malloc is not.
struct sigaction faultActionsBefore[2];
constexpr int faultSignals[2] = { SIGSEGV, SIGBUS };

void onFault(int signal, siginfo_t* info, void* context)
{
    if (shortOfMemory())
        endOutOfMemory();
    const int which = signal == SIGSEGV ? 0 : 1;
    const struct sigaction& before = faultActionsBefore[which];
    sigaction(signal, &before, nullptr);
    if (info && info->si_code <= 0) {
        // Sent, not raised by a faulting instruction: send it again.
        raise(signal);
        return;
    }
    // A handler of its own (a sanitizer's) is called now; the system's takes
    // over when the faulting instruction runs again on return.
    if ((before.sa_flags & SA_SIGINFO) && before.sa_sigaction)
        before.sa_sigaction(signal, info, context);
    else if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN)
        before.sa_handler(signal);
}

void reportFaultsOutOfMemory()
{
    // A stack of its own for the handler, in case the fault is the main
    // thread's stack itself; a sanitizer may have set one already.
    alignas(16) static char faultStack[64 * 1024];
    stack_t current {};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t own {};
        own.ss_sp = faultStack;
        own.ss_size = sizeof faultStack;
        sigaltstack(&own, nullptr);
    }
    struct sigaction action {};
    action.sa_sigaction = onFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 2; ++i)
        sigaction(faultSignals[i], &action, &faultActionsBefore[i]);
}

// What Qt says when it could not start a thread of its own, such as the one
// that reads the X server's events: without it the program would wait for
// ever. Ends the program with what failed.
void endIfNoThread(const QString& message)
{
    static const QRegularExpression noThread(QStringLiteral(R"(QThread::start: Thread creation error \((.*)\))"));
    const QRegularExpressionMatch match = noThread.match(message);
    if (!match.hasMatch())
        return;
    endWith(shortOfMemory()
            ? QStringLiteral("out of memory: a thread could not be created (%1).").arg(match.captured(1))
            : QStringLiteral("a thread could not be created (%1).").arg(match.captured(1)));
}

// What one platform needed that it did not find. `connectFailed`: the
// platform said it could not connect to its display.
QString whatFailed(const QString& platform, bool connectFailed)
{
    if (platform == QLatin1String("xcb")) {
        const QByteArray display = displayOption.isEmpty() ? qgetenv("DISPLAY") : displayOption;
        if (display.isEmpty())
            return QStringLiteral("the xcb platform found no X display (DISPLAY is not set)");
        // Qt says so when the connection failed; when it does not, the
        // platform's plug-in itself could not be loaded.
        if (!connectFailed)
            return QStringLiteral("the xcb platform could not start (QT_DEBUG_PLUGINS=1 tells why)");
        return QStringLiteral("the xcb platform could not connect to X display \"%1\"").arg(QString::fromLocal8Bit(display));
    }
    if (platform.startsWith(QLatin1String("wayland"))) {
        const QByteArray display = qgetenv("WAYLAND_DISPLAY");
        return QStringLiteral("the %1 platform could not connect to Wayland display \"%2\"%3")
            .arg(platform, display.isEmpty() ? QStringLiteral("wayland-0") : QString::fromLocal8Bit(display),
                display.isEmpty() ? QStringLiteral(" (WAYLAND_DISPLAY is not set)") : QString());
    }
    return QStringLiteral("the %1 platform could not start").arg(platform);
}

// A platform Qt does not have. Distributions ship Qt's Wayland platform in a
// package of its own, which a Wayland desktop may lack.
QString noSuchPlatform(const QString& platform)
{
    if (platform.startsWith(QLatin1String("wayland"))) {
        const QByteArray display = qgetenv("WAYLAND_DISPLAY");
        if (!display.isEmpty())
            return QStringLiteral("Wayland display \"%1\" is set, but Qt's %2 platform is not installed: install qt6-wayland")
                .arg(QString::fromLocal8Bit(display), platform);
        return QStringLiteral("Qt's %1 platform is not installed (it comes with qt6-wayland)").arg(platform);
    }
    return QStringLiteral("there is no Qt platform named \"%1\"").arg(platform);
}

[[noreturn]] void failToStart()
{
    // A platform that could not be loaded for want of memory (its libraries
    // could not be mapped) is no fault of the display.
    if (shortOfMemory())
        endWith(QStringLiteral("cannot open a window: out of memory while the Qt platform started."));
    // Qt names each platform it tried in a message of its own, after the
    // platform's own message about its display.
    static const QRegularExpression tried(QStringLiteral(R"re(Could not (load|find) the Qt platform plugin "([^"]*)")re"));
    static const QRegularExpression notConnected(
        QStringLiteral(R"re(could not connect to display|Failed to create wl_display)re"));
    QStringList failures;
    bool connectFailed = false;
    for (const QString& message : startupMessages) {
        if (notConnected.match(message).hasMatch()) {
            connectFailed = true;
            continue;
        }
        const QRegularExpressionMatch match = tried.match(message);
        if (!match.hasMatch())
            continue;
        const QString platform = match.captured(2);
        failures << (match.captured(1) == QLatin1String("find")
                ? noSuchPlatform(platform)
                : whatFailed(platform, connectFailed));
        connectFailed = false;
    }
    if (failures.isEmpty())
        failures << QStringLiteral("no Qt platform could start");
    endWith(QStringLiteral("cannot open a window: %1. Start it in a desktop session, or set "
                           "DISPLAY to a running X server, or WAYLAND_DISPLAY to a running Wayland "
                           "compositor with QT_QPA_PLATFORM=wayland.")
                .arg(failures.join(QStringLiteral("; "))));
}

void holdStartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    endIfNoThread(message);
    startupMessages << qFormatLogMessage(type, context, message);
    if (type == QtFatalMsg)
        failToStart();
}

// The handler Qt's messages went to before the runtime's (Qt's own).
QtMessageHandler previousHandler = nullptr;

// Qt's messages once it has started go where they went before, except that
// a thread Qt could not create, or memory it could not have for a window's
// image, ends the program.
void watchMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    endIfNoThread(message);
    // The window's image shared with the X server could not be mapped: the
    // window would stay unpainted.
    if (message.startsWith(QLatin1String("failed to mmap segment from X server (12:")))
        endWith(QStringLiteral("out of memory: the window's image (%1) could not be made.")
                    .arg(message.section(QLatin1String(" for size "), 1).prepend(QLatin1String("size "))));
    if (previousHandler)
        previousHandler(type, context, message);
}

// The largest window in device pixels that every platform can show: X11
// counts in 16 bits, and a Wayland client's shared buffer is at most 2 GiB of
// 32-bit pixels.
constexpr double largestSide = 32767;
constexpr double largestArea = 2147483647.0 / 4;
// The smallest scale at which the window can be used: its own size, one
// device pixel a pixel. Below it Qt 6.4 leaves widgets unpainted or cut, on
// X11 and Wayland alike (at 0.9 Start and Exit are missing, at 0.5 nothing
// is painted), and from about 0.001 down it leaves a window of 1 x 1 pixels,
// or none at all.
constexpr double smallestScale = 1;

} // namespace

QString badScaleFactor()
{
    const auto bad = [](const QByteArray& text) {
        bool ok = false;
        const double factor = text.trimmed().toDouble(&ok);
        return !ok || !std::isfinite(factor) || factor <= 0;
    };
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    if (!scale.trimmed().isEmpty() && bad(scale))
        return QStringLiteral("QT_SCALE_FACTOR is \"%1\"").arg(QString::fromLocal8Bit(scale));
    // A list of factors, one per screen, each maybe after a screen's name
    // and "=".
    const QByteArray screens = qgetenv("QT_SCREEN_SCALE_FACTORS");
    for (const QByteArray& entry : screens.split(';')) {
        if (entry.trimmed().isEmpty())
            continue;
        const qsizetype equals = entry.lastIndexOf('=');
        if (bad(equals < 0 ? entry : entry.mid(equals + 1)))
            return QStringLiteral("QT_SCREEN_SCALE_FACTORS is \"%1\"").arg(QString::fromLocal8Bit(screens));
    }
    return {};
}

void applyIdentity(const ProgramIdentity& identity)
{
    QApplication::setApplicationName(QString::fromUtf8(identity.productName));
    QApplication::setApplicationVersion(QString::fromUtf8(identity.version));
    QApplication::setOrganizationName(QString::fromUtf8(identity.companyName));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(identity.internalName));
    QApplication::setFont(defaultFont());
    if (identity.iconImages) {
        // Read from the program's own data by Qt's built-in XPM reader: a
        // file or resource would have Qt look through its image format
        // plug-ins first, a few milliseconds of every start.
        QIcon icon;
        for (const char* const* const* image = identity.iconImages; *image; ++image)
            icon.addPixmap(QPixmap::fromImage(QImage(*image)));
        QApplication::setWindowIcon(icon);
    }
}

void endOnOutOfMemory()
{
    std::set_new_handler([] { endOutOfMemory(); });
    // Qt reports a failed allocation of its own by throwing std::bad_alloc;
    // wherever that goes uncaught, the program ends the same way.
    std::set_terminate([] {
        if (const std::exception_ptr e = std::current_exception()) {
            try {
                std::rethrow_exception(e);
            } catch (const std::bad_alloc&) {
                endOutOfMemory();
            } catch (...) {
            }
        }
        std::abort();
    });
    reportFaultsOutOfMemory();
}

Application::Application(int& argc, char** argv, const ProgramIdentity& identity)
{
    programName = identity.internalName;
    endOnOutOfMemory();
    const QString scaleProblem = badScaleFactor();
    if (!scaleProblem.isEmpty())
        endWith(QStringLiteral("cannot open a window: %1, but a scale factor must be a finite number greater "
                               "than 0, such as 1.5.")
                    .arg(scaleProblem));
    // Qt takes its own options out of the command line, -display among them.
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "-display") == 0 || qstrcmp(argv[i], "--display") == 0)
            displayOption = argv[i + 1];
    }
    // Qt's threads other than this one (its X event reader, its D-Bus
    // connection, the pool that fills large rectangles at high scales) each
    // make a GLib main context of their own otherwise, and GLib aborts, or
    // recurses until the stack is gone, when it cannot have the memory for
    // one. They need none: only this thread's loop serves GLib's sources.
    if (qEnvironmentVariableIsEmpty("QT_NO_THREADED_GLIB"))
        qputenv("QT_NO_THREADED_GLIB", "1");
    previousHandler = qInstallMessageHandler(holdStartupMessage);
    app_ = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(watchMessage);
    for (const QString& message : std::exchange(startupMessages, {}))
        writeToStandardError(message + QLatin1Char('\n'));
    // The program ends when its form unloads, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    applyIdentity(identity);
    // During a run the pointer says that the program works and that input
    // waits, but that the window may be looked at.
    face_.addBusyObserver([busy = busyCursor()](bool isBusy) {
        if (isBusy)
            QGuiApplication::setOverrideCursor(busy);
        else
            QGuiApplication::restoreOverrideCursor();
    });
    watchWindowsOfForms(dispatcher_);
}

Application::~Application() = default;

void Application::warnOfMissingFonts(const FormLayout& layout) const
{
    // The default font, then every control's.
    std::vector<FontChoice> fonts { defaultFontChoice };
    for (const ControlLayout& control : layout.controls) {
        if (control.font)
            fonts.push_back(*control.font);
    }
    const QString warning = missingFontsWarning(fonts);
    if (!warning.isEmpty())
        writeToStandardError(QStringLiteral("%1: %2\n").arg(QString::fromUtf8(programName), warning));
}

void Application::ensureWindowFits(const FormLayout& layout) const
{
    // The window may go to any screen: it must fit at the largest ratio and
    // be usable at the smallest.
    double ratio = 1, smallest = 1;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens)
        ratio = std::max(ratio, screen->devicePixelRatio());
    if (!screens.isEmpty()) {
        smallest = screens.constFirst()->devicePixelRatio();
        for (const QScreen* screen : screens)
            smallest = std::min(smallest, screen->devicePixelRatio());
    }
    const double ownWidth = std::round(layout.clientWidth / double(TwipsPerPixel));
    const double ownHeight = std::round(layout.clientHeight / double(TwipsPerPixel));
    if (!(smallest >= smallestScale))
        endWith(QStringLiteral("cannot open a window: scaled by %1 the window would be %2 x %3 pixels, too small "
                               "to use, for Qt paints no window below its own size; set QT_SCALE_FACTOR or "
                               "QT_SCREEN_SCALE_FACTORS to %4 or more.")
                    .arg(smallest)
                    .arg(std::round(ownWidth * smallest), 0, 'f', 0)
                    .arg(std::round(ownHeight * smallest), 0, 'f', 0)
                    .arg(smallestScale));
    const double width = ownWidth * ratio;
    const double height = ownHeight * ratio;
    if (width > largestSide || height > largestSide || width * height > largestArea)
        endWith(QStringLiteral("cannot open a window: scaled by %1 the window would be %2 x %3 pixels, larger "
                               "than a display can show; set QT_SCALE_FACTOR or QT_SCREEN_SCALE_FACTORS lower.")
                    .arg(ratio)
                    .arg(width, 0, 'f', 0)
                    .arg(height, 0, 'f', 0));
}

int Application::run(Form& form)
{
    form.load();
    if (!form.isLoaded())
        return 0;
    const int status = QApplication::exec();
    // Qt 6.4's Wayland platform can hang for ever tearing its display down:
    // the main thread waits for the Wayland event thread, which waits in
    // wl_display_read_events for a read the main thread had prepared (seen
    // in 3 of 20 exits on two loaded cores). The compositor frees all a
    // client's resources when its connection closes, so on Wayland the
    // program ends here, as Qt itself does when the compositor goes away.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::fflush(stdout);
        std::fflush(stderr);
        std::exit(status);
    }
    return status;
}

} // namespace rt
