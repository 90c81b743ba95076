#include "application.h"

#include "fonts.h"
#include "form.h"

#include <QApplication>
#include <QIcon>

namespace rt {

void applyIdentity(const ProgramIdentity& identity)
{
    QApplication::setApplicationName(QString::fromUtf8(identity.productName));
    QApplication::setApplicationVersion(QString::fromUtf8(identity.version));
    QApplication::setOrganizationName(QString::fromUtf8(identity.companyName));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(identity.internalName));
    QApplication::setFont(defaultFont());
    if (identity.iconImages) {
        QIcon icon;
        for (const char* const* image = identity.iconImages; *image; ++image)
            icon.addFile(QString::fromUtf8(*image));
        QApplication::setWindowIcon(icon);
    }
}

Application::Application(int& argc, char** argv, const ProgramIdentity& identity)
{
    // Only the program's name reaches Qt: the program takes no command line.
    (void)argc;
    app_ = std::make_unique<QApplication>(argc_, argv);
    // The program ends when its form unloads, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    applyIdentity(identity);
    dispatcher_.setOnAllUnloaded([] { QCoreApplication::exit(0); });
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
