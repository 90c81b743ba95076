// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Copy and Save on Qt's offscreen platform, at the screen's device pixel
// ratio (QT_SCALE_FACTOR): the PNG holds the picture and, over it, the
// captions and the letters a run reveals, as the window shows them; it goes
// to the clipboard with Ctrl+C and to a file from the window's menu, written
// whole, and a save that fails is reported.

#include "support.h"

#include "core/forms/canvas.h"
#include "core/forms/kept_picture.h"
#include "desktop/picture_export.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace {

QRect deviceRect(const QRect& r, double ratio) { return test::coveringPixels(r, ratio); }

// Ink: the dark pixels of text, far from the grey and white under it.
bool isInk(QRgb c) { return qGray(c) < 96; }

} // namespace

class PictureKeepingTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        ondaro = std::make_unique<test::Ondaro>();
        ondaro->load();
    }
    void cleanup()
    {
        rt::setPictureErrorReport({});
        ondaro.reset();
    }

    void thePngHoldsThePictureWithTheShownCaptionsOverIt_data();
    void thePngHoldsThePictureWithTheShownCaptionsOverIt();
    void ctrlCCopiesThePngToTheClipboard();
    void theWindowsMenuSavesThePngThroughAFileDialog();
    void aSaveWritesTheWholeFileOverAnOldOneAndLeavesNothingElse();
    void aSaveThatFailsIsReportedAndLeavesNoFile();

private:
    rt::DesktopView& view() const { return rt::desktopViewOf(*ondaro->form); }
    QAction* action(const char* name) const
    {
        return rt::windowOf(*ondaro->form)->findChild<QAction*>(QString::fromLatin1(name));
    }
    QImage kept() const { return rt::keptPicture(view()); }

    std::unique_ptr<test::Ondaro> ondaro;
};

void PictureKeepingTest::thePngHoldsThePictureWithTheShownCaptionsOverIt_data()
{
    QTest::addColumn<bool>("run");
    QTest::addColumn<QStringList>("inked");
    // The window's size, as a multiple of its own: the content scaled into it.
    QTest::addColumn<double>("size");
    const QStringList captions { "nSineFunction", "nComplexNum", "nFi", "nVector", "labKlepnuti" };
    const QStringList revealed = captions + QStringList { "nY", "nI", "nT", "nOmega", "nFiEuler", "nFiVector" };
    QTest::newRow("before a run") << false << captions << 1.0;
    QTest::newRow("after a run") << true << revealed << 1.0;
    QTest::newRow("after a run, the window twice as large") << true << revealed << 2.0;
    QTest::newRow("after a run, the window 1.37 times as large") << true << revealed << 1.37;
}

void PictureKeepingTest::thePngHoldsThePictureWithTheShownCaptionsOverIt()
{
    QFETCH(bool, run);
    QFETCH(QStringList, inked);
    QFETCH(double, size);
    QWidget* window = rt::windowOf(*ondaro->form);
    if (size != 1) {
        const QSize larger(std::lround(window->width() * size), std::lround(window->height() * size));
        window->resize(larger);
        QTRY_COMPARE(window->size(), larger);
    }
    if (run)
        ondaro->pressStart();
    QVERIFY(ondaro->errors.empty());

    // The window's device pixels show the picture's one to one from the
    // fit's corner.
    const double ratio = window->devicePixelRatioF();
    const QRect area = view().windowRect(rt::keptPictureArea(ondaro->form->layout()));
    const QRect device = deviceRect(area, ratio);
    const QPoint corner(std::lround(view().fit().left * ratio), std::lround(view().fit().top * ratio));
    QImage png;
    QVERIFY(png.loadFromData(rt::pngOf(this->kept()), "png"));
    QCOMPARE(png.size(), device.size());
    const QImage picture = ondaro->canvas();

    // Where no control stands, the PNG is the picture, pixel for pixel;
    // where a caption or a letter stands, it holds the text's ink, which the
    // picture there has not.
    QRegion controls;
    QStringList seen;
    for (const auto& control : ondaro->form->controls()) {
        QWidget* w = rt::widgetOf(*control);
        if (control->layout().container || w->isHidden() || !w->geometry().intersects(area))
            continue;
        const QRect box = deviceRect(w->geometry(), ratio) & device;
        controls += box;
        int ink = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QRgb p = png.pixel(x - device.left(), y - device.top());
                ink += isInk(p) && p != picture.pixel(QPoint(x, y) - corner);
            }
        // At least a short stroke of a letter, however small.
        const double scale = view().fit().ratio;
        QVERIFY2(ink >= 4 * scale * scale, qPrintable(QString("%1: %2 pixels of ink").arg(w->objectName()).arg(ink)));
        seen << w->objectName();
    }
    seen.sort();
    inked.sort();
    QCOMPARE(seen, inked);
    // Where the picture does not reach (the last pixels of a window scaled
    // by a fraction), the window's grey, as the window shows it.
    const QColor grey = window->palette().color(QPalette::Window);
    for (int y = device.top(); y <= device.bottom(); ++y)
        for (int x = device.left(); x <= device.right(); ++x) {
            if (controls.contains(QPoint(x, y)))
                continue;
            const QPoint at = QPoint(x, y) - corner;
            const QRgb shown = png.pixel(x - device.left(), y - device.top());
            const QRgb expected = picture.rect().contains(at) ? picture.pixel(at) : grey.rgb();
            if (shown != expected)
                QFAIL(qPrintable(QString("(%1, %2) of the window's device pixels is #%3, not #%4")
                                     .arg(x).arg(y).arg(shown, 0, 16).arg(expected, 0, 16)));
        }
}

void PictureKeepingTest::ctrlCCopiesThePngToTheClipboard()
{
    ondaro->pressStart();
    QApplication::clipboard()->clear();
    QWidget* window = rt::windowOf(*ondaro->form);
    window->activateWindow();
    QTest::keyClick(ondaro->widget("ComSinusovka"), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QVERIFY(data && data->hasFormat("image/png"));
    QImage copied;
    QVERIFY(copied.loadFromData(data->data("image/png"), "png"));
    QCOMPARE(test::firstDifference(copied, kept()), QString());
    // Applications that take images rather than PNG get the same.
    QCOMPARE(test::firstDifference(qvariant_cast<QImage>(data->imageData()), kept()), QString());
}

void PictureKeepingTest::theWindowsMenuSavesThePngThroughAFileDialog()
{
    QWidget* window = rt::windowOf(*ondaro->form);
    QCOMPARE(window->contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList offered;
    for (QAction* a : window->actions())
        offered << a->text();
    QCOMPARE(offered, (QStringList { "Copy picture", QString("Save picture as PNG") + QChar(0x2026) }));
    // A right click on a caption shows the window's menu, not a text field's.
    QCOMPARE(ondaro->widget("nComplexNum")->contextMenuPolicy(), Qt::NoContextMenu);

    ondaro->pressStart();
    QTemporaryDir dir;
    const QString path = dir.filePath("worksheet.png");
    bool asked = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        asked = dialog->acceptMode() == QFileDialog::AcceptSave
            && dialog->selectedFiles().value(0).endsWith("/ondaro.png");
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    });
    action("savePicture")->trigger();
    QVERIFY2(asked, "no save dialog offering ondaro.png");
    QImage saved;
    QVERIFY(saved.load(path, "png"));
    QCOMPARE(test::firstDifference(saved, kept()), QString());
}

void PictureKeepingTest::aSaveWritesTheWholeFileOverAnOldOneAndLeavesNothingElse()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ondaro.png");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100000, 'x'));
    }
    const QByteArray png = rt::pngOf(kept());
    QCOMPARE(rt::savePng(png, path), QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), png);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList("ondaro.png"));
}

void PictureKeepingTest::aSaveThatFailsIsReportedAndLeavesNoFile()
{
    QTemporaryDir dir;
    // A folder that is not there, and one that is a file: no writing in
    // either, whoever runs the test.
    QFile plain(dir.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    for (const QString& path : { dir.filePath("gone/ondaro.png"), dir.filePath("plain/ondaro.png") }) {
        QStringList reports;
        rt::setPictureErrorReport(
            [&](QWidget*, const QString& title, const QString& text) { reports << title + ": " + text; });
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->selectFile(path);
            // As the dialog accepts a name it has checked: the folder may
            // go, or never be writable, by the time the file is written.
            static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
        });
        action("savePicture")->trigger();
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports[0].startsWith("Save picture as PNG: The picture could not be saved as " + path + ": "),
            qPrintable(reports[0]));
        QVERIFY(!QFile::exists(path));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList("plain"));
    QVERIFY(!rt::savePng({}, dir.filePath("empty.png")).isEmpty());
    QVERIFY(!QFile::exists(dir.filePath("empty.png")));
}

QTEST_MAIN(PictureKeepingTest)
#include "picture_keeping_test.moc"
