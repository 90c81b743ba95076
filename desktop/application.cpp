#include "desktop/application.h"

#include "core/forms/form.h"
#include "desktop/fonts.h"
#include "desktop/window_watch.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace rt {

namespace {

// What Qt says while it connects to the display. Kept back until the
// connection stands, so that a failure can be told in one clear line instead
// of Qt's advice to reinstall the program; afterwards it is written out as
// Qt would have.
QStringList startupMessages;

void writeToStandardError(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
}

// What one platform needed that it did not find.
QString whatFailed(const QString& platform)
{
    if (platform == QLatin1String("xcb")) {
        const QByteArray display = qgetenv("DISPLAY");
        if (display.isEmpty())
            return QStringLiteral("the xcb platform found no X display (DISPLAY is not set)");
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
    // Qt names each platform it tried in a message of its own.
    static const QRegularExpression tried(QStringLiteral(R"re(Could not (load|find) the Qt platform plugin "([^"]*)")re"));
    QStringList failures;
    for (const QString& message : startupMessages) {
        const QRegularExpressionMatch match = tried.match(message);
        if (!match.hasMatch())
            continue;
        const QString platform = match.captured(2);
        failures << (match.captured(1) == QLatin1String("find")
                ? noSuchPlatform(platform)
                : whatFailed(platform));
    }
    if (failures.isEmpty())
        failures << QStringLiteral("no Qt platform could start");
    const QString line = QStringLiteral("%1: cannot open a window: %2. Start it in a desktop session, or set "
                                        "DISPLAY to a running X server, or WAYLAND_DISPLAY to a running Wayland "
                                        "compositor with QT_QPA_PLATFORM=wayland.\n")
                             .arg(QCoreApplication::applicationName().isEmpty()
                                     ? QStringLiteral("ondaro")
                                     : QCoreApplication::applicationName().toLower(),
                                 failures.join(QStringLiteral("; ")));
    writeToStandardError(line);
    std::fflush(stderr);
    // Not abort(): a missing display is the user's setting, not a crash, and
    // leaves no core file.
    _exit(1);
}

void holdStartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    startupMessages << qFormatLogMessage(type, context, message);
    if (type == QtFatalMsg)
        failToStart();
}

} // namespace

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

Application::Application(int& argc, char** argv, const ProgramIdentity& identity)
{
    // Qt takes its own options out of the command line.
    const QtMessageHandler previous = qInstallMessageHandler(holdStartupMessage);
    app_ = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    for (const QString& message : std::exchange(startupMessages, {}))
        writeToStandardError(message + QLatin1Char('\n'));
    // The program ends when its form unloads, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    applyIdentity(identity);
    // During a run the pointer says that the program works and that input
    // waits, but that the window may be looked at.
    dispatcher_.addBusyObserver([](bool busy) {
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    });
    watchWindowsOfForms(dispatcher_);
}

Application::~Application() = default;

int Application::run(Form& form)
{
    form.load();
    if (!form.isLoaded())
        return 0;
    return QApplication::exec();
}

} // namespace rt
