// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/picture_export.h"

#include "core/forms/form.h"
#include "core/forms/kept_picture.h"
#include "desktop/form_window.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageWriter>
#include <QKeySequence>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace rt {

namespace {

// The window's pixels per inch at a device pixel ratio of 1.
constexpr double LogicalDotsPerInch = 96;
constexpr double MetresPerInch = 0.0254;

void warn(QWidget* window, const QString& title, const QString& text) { QMessageBox::warning(window, title, text); }

PictureError& errorReport()
{
    static PictureError report = warn;
    return report;
}

// The kept area in the window's coordinates: where the window's fit shows
// it, scaled and moved into the window.
QRect windowArea(const DesktopView& view)
{
    return view.windowRect(keptPictureArea(view.form().layout()));
}

// The widgets of the controls that lie on the window itself and are shown,
// from the back to the front, as the window stacks them.
std::vector<QWidget*> shownControls(const DesktopView& view)
{
    const QWidget& window = *view.window();
    std::vector<QWidget*> shown;
    for (const auto& control : view.form().controls()) {
        if (control->layout().container)
            continue;
        QWidget* w = view.widget(*control);
        if (w && w->parentWidget() == &window && !w->isHidden())
            shown.push_back(w);
    }
    const QObjectList& stacking = window.children();
    std::sort(shown.begin(), shown.end(),
        [&stacking](QWidget* a, QWidget* b) { return stacking.indexOf(a) < stacking.indexOf(b); });
    return shown;
}

const QString CopyTitle = QStringLiteral("Copy picture");
const QString SaveTitle = QStringLiteral("Save picture as PNG");

} // namespace

QImage keptPicture(const DesktopView& view)
{
    FormWindow* window = view.window();
    const QRect area = windowArea(view);
    if (area.isEmpty())
        return {};
    // The picture, then the controls over it, each as it paints itself:
    // what lies among the controls to serve the keyboard and screen readers
    // (the picture's focus frame) is no part of the picture.
    // The device pixels that cover the area, so that each of the picture's
    // pixels lands on one of the image's, none resampled, whatever the ratio.
    const double ratio = window->devicePixelRatioF();
    const PixelRect device = coveringPixels({ area.left(), area.top(), area.width(), area.height() }, ratio);
    QImage image(device.width, device.height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(ratio);
    image.fill(window->palette().color(QPalette::Window));
    {
        QPainter painter(&image);
        // What is rendered at an area's top left corner lands at the
        // device pixel that covers it.
        painter.translate(area.left() - device.left / ratio, area.top() - device.top / ratio);
        window->render(&painter, QPoint(), QRegion(area), QWidget::DrawWindowBackground);
        for (QWidget* w : shownControls(view)) {
            const QRect inArea = w->geometry() & area;
            if (inArea.isEmpty())
                continue;
            w->render(&painter, inArea.topLeft() - area.topLeft(), QRegion(inArea.translated(-w->pos())));
        }
    }
    // Printed at the size it has on the screen.
    const int dotsPerMetre = static_cast<int>(std::lround(LogicalDotsPerInch * ratio / MetresPerInch));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
}

QByteArray pngOf(const QImage& image)
{
    QByteArray png;
    if (image.isNull())
        return png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return {};
    return png;
}

QString savePng(const QByteArray& png, const QString& path)
{
    if (png.isEmpty())
        return QStringLiteral("the picture could not be made");
    // QSaveFile writes a temporary file in the same folder and renames it
    // over the chosen one at commit: a failure leaves no half-written file
    // and an older file of that name as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(png) != png.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

void copyPicture(const QImage& image)
{
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), pngOf(image));
    data->setImageData(image);
    QGuiApplication::clipboard()->setMimeData(data);
}

void setPictureErrorReport(PictureError report)
{
    errorReport() = report ? std::move(report) : PictureError(warn);
}

void offerPictureKeeping(DesktopView& view)
{
    FormWindow* window = view.window();
    const Form& form = view.form();
    // A right click anywhere on the window's picture or captions shows the
    // window's menu: the caption boxes leave theirs (a text field's) to it.
    for (const auto& control : form.controls())
        if (control->layout().caption)
            view.widget(*control)->setContextMenuPolicy(Qt::NoContextMenu);
    window->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* copy = new QAction(CopyTitle, window);
    copy->setObjectName(QStringLiteral("copyPicture"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(copy, &QAction::triggered, window, [&view, window] {
        const QImage image = keptPicture(view);
        if (image.isNull()) {
            errorReport()(window, CopyTitle, QStringLiteral("The picture could not be made."));
            return;
        }
        copyPicture(image);
    });
    window->addAction(copy);

    auto* save = new QAction(SaveTitle + QChar(0x2026), window);
    save->setObjectName(QStringLiteral("savePicture"));
    QObject::connect(save, &QAction::triggered, window, [&view, window] {
        // The picture as it is now, before the dialog covers the window.
        const QByteArray png = pngOf(keptPicture(view));
        // The folder of the last save, for this session: nothing is kept
        // between sessions.
        static QString folder;
        if (folder.isEmpty()) {
            folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
            if (folder.isEmpty() || !QDir(folder).exists())
                folder = QDir::homePath();
        }
        QFileDialog dialog(window, SaveTitle);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(QStringLiteral("PNG images (*.png)"));
        dialog.setDefaultSuffix(QStringLiteral("png"));
        dialog.setDirectory(folder);
        dialog.selectFile(QStringLiteral("ondaro.png"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        const QString path = dialog.selectedFiles().constFirst();
        folder = QFileInfo(path).absolutePath();
        const QString why = savePng(png, path);
        if (!why.isEmpty())
            errorReport()(window, SaveTitle,
                QStringLiteral("The picture could not be saved as %1: %2.").arg(QDir::toNativeSeparators(path), why));
    });
    window->addAction(save);
}

} // namespace rt
