// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as the user first sees it: every control where the layout puts
// it, with its text, font, colours, visibility and tab order.

#include "support.h"

#include "app/program.h"
#include "desktop/application.h"
#include "desktop/fonts.h"
#include "window/layout.h"

#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <cstdio>
#include <vector>

using test::Ondaro;

// Checks the built form against expected values written out here: geometry, texts, fonts, palette
// colours, focus order and icon images. Qt Test runs the private slots in order, and a slot whose
// name ends in _data fills the table for its namesake, which then runs once per row. A new form is
// made for each of those runs, so nothing a test loads or focuses reaches the next. Whether load()
// has been called matters: some checks read the form as built, others need it loaded. The entry
// point creates the QApplication first and starts the tests only if the needed fonts are
// installed.
class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ondaro = std::make_unique<Ondaro>(); }
    // Runs after a failed test too, so the form is gone before the next init() and before the
    // QApplication ends.
    void cleanup() { ondaro.reset(); }

    void theWindowHasItsCaptionClientSizeAndBackground();
    void everyControlIsBuiltAsTheLayoutSays_data();
    void everyControlIsBuiltAsTheLayoutSays();
    void beforeLoadTheStoreHoldsItsLayoutTextAndNoOptionIsSelected();
    void tabMovesThroughTheShownControlsByTabIndexAndStartHasTheFocus();
    void accentedCaptionsShowTheirLettersWhateverTheLocale();
    void symbolTextsShowGreekLettersInASerifFace_data();
    void symbolTextsShowGreekLettersInASerifFace();
    void fontsFallBackToInstalledMetricCompatibleFamilies_data();
    void fontsFallBackToInstalledMetricCompatibleFamilies();
    void phiStandsInFrontOfTheGapInTheVectorCaption();
    void backgroundsAreGreyWhiteOrThePlatformDefault_data();
    void backgroundsAreGreyWhiteOrThePlatformDefault();
    void everyControlLiesInsideTheClientArea();
    void theProgramNamesItselfAndCarriesAThreeImageIcon();

private:
    // Holds a form only between init() and cleanup().
    std::unique_ptr<Ondaro> ondaro;
};

void LayoutTest::theWindowHasItsCaptionClientSizeAndBackground()
{
    QWidget* window = rt::windowOf(*ondaro->form);
    QVERIFY(window->windowTitle().startsWith("Ondaro - "));
    // A caption that stopped after the dash would pass the check above; this one asks for text
    // behind it.
    QVERIFY(window->windowTitle().size() > QString("Ondaro - ").size());
    QCOMPARE(window->size(), QSize(781, 573));
    QCOMPARE(window->palette().color(QPalette::Window), QColor(192, 192, 192));
    QCOMPARE(ondaro->canvas().size(), QSize(781, 573));
    QCOMPARE(test::pixel(ondaro->canvas(), 400, 300), QColor(192, 192, 192));
    // The same number as the rows of the table below. The table looks controls up by name and so
    // would not notice an extra one; this count does.
    QCOMPARE(ondaro->form->controls().size(), std::size_t(22));
}

void LayoutTest::everyControlIsBuiltAsTheLayoutSays_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("widgetClass");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("pixels");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("text");

    struct Row {
        const char* name;
        const char* cls;
        const char* container;
        // Relative to the container, not to the window: opPomalá at (8, 48) in the frame at (32,
        // 304) stands at (40, 352) in the window.
        QRect pixels;
        // Relative to the container as well: the three options are true although their frame is
        // hidden.
        bool visible;
        // UTF-16 with escapes, so the expected letters do not depend on how narrow strings are
        // encoded.
        const char16_t* text;
    };
    // Pixel rectangles at 15 twips to the pixel.
    const Row rows[] = {
        { "nSineFunction", "QLineEdit", "frmOndaro", { 568, 72, 97, 19 }, true, u"sine function" },
        { "nComplexNum", "QLineEdit", "frmOndaro", { 64, 72, 129, 25 }, true, u"complex number" },
        { "nY", "QLineEdit", "frmOndaro", { 488, 96, 17, 25 }, false, u"y" },
        { "nI", "QLineEdit", "frmOndaro", { 128, 96, 25, 20 }, false, u"i" },
        { "nT", "QLineEdit", "frmOndaro", { 744, 208, 25, 25 }, false, u"t" },
        { "nOmega", "QLineEdit", "frmOndaro", { 696, 206, 49, 25 }, false, u"\u03D5 = \u03C9" },
        { "nFi", "QLineEdit", "frmOndaro", { 344, 70, 19, 27 }, true, u"\u03D5" },
        { "nVector", "QLineEdit", "frmOndaro", { 272, 72, 129, 24 }, true, u"vector ( r,     )" },
        { "nFiEuler", "QLineEdit", "frmOndaro", { 176, 168, 17, 25 }, false, u"\u03D5" },
        { "nFiVector", "QLineEdit", "frmOndaro", { 352, 168, 17, 25 }, false, u"\u03D5" },
        { "HScroll1", "QScrollBar", "frmOndaro", { 304, 40, 137, 17 }, true, u"" },
        { "frmAnimace", "QGroupBox", "frmOndaro", { 32, 304, 81, 73 }, false, u"Animace" },
        { "opPomalá", "QRadioButton", "frmAnimace", { 8, 48, 57, 17 }, true, u"Pomal\u00E1" },
        { "opPomalejší", "QRadioButton", "frmAnimace", { 8, 32, 65, 17 }, true, u"Pomalej\u0161\u00ED" },
        { "opRxchlá", "QRadioButton", "frmAnimace", { 8, 16, 57, 17 }, true, u"Rychl\u00E1" },
        { "nSpomaleni", "QLineEdit", "frmOndaro", { 440, 48, 57, 25 }, false, u"Spomaleni" },
        { "cmdKonec", "QPushButton", "frmOndaro", { 656, 8, 65, 33 }, true, u"Exit" },
        { "ComSinusovka", "QPushButton", "frmOndaro", { 576, 8, 65, 33 }, true, u"Start" },
        { "labPolomerE", "QLabel", "frmOndaro", { 32, 16, 9, 17 }, false, u"r" },
        { "labKlepnuti", "QLabel", "frmOndaro", { 264, 304, 233, 25 }, true, u"Please press button Start" },
        { "labPolomer", "QLabel", "frmOndaro", { 120, 16, 9, 17 }, false, u"r" },
        { "LabReprezentace", "QLabel", "frmOndaro", { 336, 16, 89, 25 }, true, u"Ondaro" },
    };
    // Names with accented letters are UTF-8 bytes here, hence fromUtf8 for the column that the
    // test uses to look the control up.
    for (const Row& r : rows)
        QTest::newRow(r.name) << QString::fromUtf8(r.name) << r.cls << r.container << r.pixels << r.visible
                              << QString::fromUtf16(r.text);
}

// Reads the text from the Qt widget itself, not from the form's own store, by trying the widget
// classes in turn. The two can differ: nFi stores "j" and shows a phi.
static QString shownText(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    // The common base of QPushButton and QRadioButton, so one cast serves both.
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    // The scroll bar ends here; its row expects an empty text, and a null QString compares equal
    // to that.
    return {};
}

void LayoutTest::everyControlIsBuiltAsTheLayoutSays()
{
    QFETCH(QString, name);
    QFETCH(QString, widgetClass);
    QFETCH(QString, container);
    QFETCH(QRect, pixels);
    QFETCH(bool, visible);
    QFETCH(QString, text);

    // toStdString gives UTF-8, which keeps the accented letters of names such as opPomalejší
    // intact for the lookup.
    QWidget* w = rt::widgetOf(ondaro->form->control(name.toStdString()));
    QCOMPARE(shownText(w), text); // as built, before Load writes the store
    ondaro->load();
    // The name comes from the meta-object, so a subclass that declares Q_OBJECT would report its
    // own name and fail here.
    QCOMPARE(w->metaObject()->className(), widgetClass);
    QCOMPARE(w->parentWidget()->objectName(), container);
    QCOMPARE(w->geometry(), pixels);
    // isVisibleTo asks whether the widget would show if its parent did. Plain isVisible would be
    // false for the options inside the hidden frame.
    QCOMPARE(w->isVisibleTo(w->parentWidget()), visible);
}

// load() is deliberately not called: the values checked are those the form has as built.
void LayoutTest::beforeLoadTheStoreHoldsItsLayoutTextAndNoOptionIsSelected()
{
    QCOMPARE(ondaro->form->textBox("nSpomaleni").text(), std::string("Spomaleni"));
    for (const char* option : { "opPomalá", "opPomalejší", "opRxchlá" })
        QVERIFY2(!ondaro->form->optionButton(option).value(), option);
    // The cast gives both sides of QCOMPARE one type. The largest value of the bar, 30000, still
    // fits in 16 bits, which end at 32767.
    QCOMPARE(ondaro->form->scrollBar("HScroll1").value(), std::int16_t(1));
    auto* bar = qobject_cast<QScrollBar*>(ondaro->widget("HScroll1"));
    QCOMPARE(bar->minimum(), 1);
    QCOMPARE(bar->maximum(), 30000);
}

void LayoutTest::tabMovesThroughTheShownControlsByTabIndexAndStartHasTheFocus()
{
    ondaro->load();
    QApplication::setActiveWindow(rt::windowOf(*ondaro->form));
    // focusWidget() is null while no window of the application is active, so the focus checks have
    // to wait for this.
    QVERIFY(QTest::qWaitForWindowActive(rt::windowOf(*ondaro->form)));
    QCOMPARE(QApplication::focusWidget(), ondaro->widget("ComSinusovka"));

    // Start (0), Exit (3), the scroll bar (11), the picture, and round
    // again: labels, hidden controls and caption boxes are passed over.
    const char* expected[] = { "cmdKonec", "HScroll1", "picture", "ComSinusovka" };
    // Four steps lead from Start back to Start, which shows that the ring closes and that no other
    // widget is in it.
    for (const char* next : expected) {
        // The key goes to whichever widget has the focus now. A wrong step ends the test at once,
        // so later steps never start from the wrong place.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromUtf8(next));
    }
}

void LayoutTest::accentedCaptionsShowTheirLettersWhateverTheLocale()
{
    // The test runs in the C locale; the letters must still be the accented ones.
    QCOMPARE(qobject_cast<QRadioButton*>(ondaro->widget("opPomalá"))->text(), QString::fromUtf16(u"Pomal\u00E1"));
    QCOMPARE(qobject_cast<QRadioButton*>(ondaro->widget("opPomalejší"))->text(),
        QString::fromUtf16(u"Pomalej\u0161\u00ED"));
    QCOMPARE(qobject_cast<QRadioButton*>(ondaro->widget("opRxchlá"))->text(), QString::fromUtf16(u"Rychl\u00E1"));
    // ... and the glyphs are in the font that shows them.
    QWidget* option = ondaro->widget("opPomalejší");
    QFontMetrics metrics(option->font());
    // The first letter comes from the captions of the other two options, the last two from this
    // one's.
    for (char16_t c : { u'\u00E1', u'\u0161', u'\u00ED' })
        QVERIFY(metrics.inFont(QChar(c)));
}

void LayoutTest::symbolTextsShowGreekLettersInASerifFace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    QTest::newRow("nFi") << "nFi" << "j";
    QTest::newRow("nFiEuler") << "nFiEuler" << "j";
    QTest::newRow("nFiVector") << "nFiVector" << "j";
    // Both letters are replaced when shown: "j = w" appears as phi = omega, while the spaces and
    // the equals sign stay.
    QTest::newRow("nOmega") << "nOmega" << "j = w";
}

void LayoutTest::symbolTextsShowGreekLettersInASerifFace()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    // The box keeps its Latin letters as its text and shows the Greek ones.
    QCOMPARE(QString::fromStdString(ondaro->form->textBox(name.toStdString()).text()), stored);
    QWidget* box = ondaro->widget(name.toUtf8().constData());
    const QString shown = qobject_cast<QLineEdit*>(box)->text();
    QVERIFY(shown.contains(QChar(0x03D5)));
    // Together with the check above: the phi has to replace the Latin letter, not stand beside it.
    QVERIFY(!shown.contains('j') && !shown.contains('w'));

    const QFont font = box->font();
    QCOMPARE(font.families().value(0), QString("Liberation Serif"));
    QCOMPARE(font.pixelSize(), 19); // 14.25 points at 96 dots per inch
    // Every letter is drawn by a serif face of the list, not by a random fallback.
    for (QChar c : shown) {
        if (c.isSpace())
            continue;
        // One face that has the letter is enough, and different letters may be found in different
        // faces.
        bool found = false;
        for (const QString& family : font.families())
            found = found || QFontMetrics(QFont(family)).inFont(c);
        QVERIFY2(found, qPrintable(QString("no serif face has U+%1").arg(c.unicode(), 4, 16, QChar('0'))));
    }
}

void LayoutTest::fontsFallBackToInstalledMetricCompatibleFamilies_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::newRow("A on nComplexNum") << "nComplexNum" << "Liberation Sans" << 16 << false;
    QTest::newRow("B on nT") << "nT" << "Liberation Serif" << 19 << false;
    QTest::newRow("D on frmAnimace") << "frmAnimace" << "Liberation Sans" << 13 << true;
    // Qt lets a child widget inherit its parent's font. This row makes sure that the option has
    // the default font, 11 pixels and not bold, rather than the frame's bold 13.
    QTest::newRow("default on opPomalá, inside frmAnimace") << "opPomalá" << "Liberation Sans" << 11 << false;
    QTest::newRow("E on cmdKonec") << "cmdKonec" << "Liberation Serif" << 19 << true;
    QTest::newRow("F on ComSinusovka") << "ComSinusovka" << "Liberation Serif" << 21 << true;
    QTest::newRow("F on LabReprezentace") << "LabReprezentace" << "Liberation Serif" << 21 << true;
}

void LayoutTest::fontsFallBackToInstalledMetricCompatibleFamilies()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    const QFont font = ondaro->widget(name.toUtf8().constData())->font();
    // QFont holds what was asked for, QFontInfo what the system matched. The family is therefore
    // read from the latter, so that a substituted face fails.
    const QFontInfo info(font);
    QCOMPARE(info.family(), family);
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.bold(), bold);
    QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
}

void LayoutTest::phiStandsInFrontOfTheGapInTheVectorCaption()
{
    ondaro->load();
    QWidget* fi = ondaro->widget("nFi");
    QWidget* vector = ondaro->widget("nVector");
    const QObjectList& siblings = rt::windowOf(*ondaro->form)->children();
    QVERIFY(siblings.indexOf(fi) > siblings.indexOf(vector)); // later children stand in front

    // The grab shows phi (dark pixels) inside nFi's box over the caption, and
    // the caption's text ends in the closing parenthesis right of it.
    const QImage shot = rt::windowOf(*ondaro->form)->grab().toImage();
    // Counts the pixels darker than grey level 100, so neither the 192 grey nor white is counted.
    // QRect's right() and bottom() are the last pixels inside, hence <= in both loops.
    auto darkIn = [&](QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(shot.pixel(x, y)) < 100;
        return n;
    };
    QVERIFY(darkIn(fi->geometry()) > 10);
    // nFi's last column is 344 + 19 - 1 = 362, so this strip starts at x = 363 and is 401 - 362 =
    // 39 pixels wide, over the 24 rows of nVector.
    QVERIFY(darkIn(QRect(fi->geometry().right() + 1, 72, 401 - fi->geometry().right(), 24)) > 5);
}

void LayoutTest::backgroundsAreGreyWhiteOrThePlatformDefault_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");
    const QColor grey(192, 192, 192);
    // Taken from the running application's palette because the platform's theme decides it; a
    // fixed colour would hold on some desktops only.
    const QColor textField = QApplication::palette().color(QPalette::Base);
    QTest::newRow("nFiEuler on grey") << "nFiEuler" << grey;
    QTest::newRow("nFiVector on a text field's") << "nFiVector" << textField;
    QTest::newRow("nComplexNum on grey") << "nComplexNum" << grey;
    QTest::newRow("labPolomer on white") << "labPolomer" << QColor(255, 255, 255);
    QTest::newRow("labPolomerE on grey") << "labPolomerE" << grey;
    QTest::newRow("cmdKonec on grey") << "cmdKonec" << grey;
}

void LayoutTest::backgroundsAreGreyWhiteOrThePlatformDefault()
{
    QFETCH(QString, name);
    QFETCH(QColor, colour);
    QWidget* w = ondaro->widget(name.toUtf8().constData());
    // The palette role that fills the background depends on the class: Base for text fields,
    // Button for push buttons, Window for labels. Reading the wrong role would compare an
    // unrelated colour.
    const QPalette::ColorRole role = qobject_cast<QLineEdit*>(w) ? QPalette::Base
        : qobject_cast<QPushButton*>(w)                          ? QPalette::Button
                                                                 : QPalette::Window;
    QCOMPARE(w->palette().color(role), colour);
}

void LayoutTest::everyControlLiesInsideTheClientArea()
{
    // Starts as a null rectangle, which adds nothing to a union, so the first control sets the
    // bounds. Hidden controls count too.
    QRect all;
    for (const auto& c : ondaro->form->controls()) {
        QWidget* w = rt::widgetOf(*c);
        // mapTo turns a position inside the frame into one in the window: (8, 32) in the frame at
        // (32, 304) becomes (40, 336).
        all |= QRect(w->mapTo(rt::windowOf(*ondaro->form), QPoint(0, 0)), w->size());
    }
    // right() is the last pixel inside, so adding 1 gives the edge: 744 + 25 = 769 here, and 304 +
    // 73 = 377 below.
    QCOMPARE(all.right() + 1, 769); // nT
    QCOMPARE(all.bottom() + 1, 377); // the frame
    QVERIFY(QRect(0, 0, 781, 573).contains(all));
}

void LayoutTest::theProgramNamesItselfAndCarriesAThreeImageIcon()
{
    QCOMPARE(QApplication::applicationName(), QString("Ondaro"));
    QCOMPARE(QApplication::applicationVersion(), QString("1.00"));
    QCOMPARE(QGuiApplication::desktopFileName(), QString("ondaro"));

    struct Image {
        const char* name;
        int size;
        // Transparent pixels are counted apart and do not use up one of these.
        int maxColours;
    };
    const Image expected[] = { { "32 x 32, two colours", 32, 2 }, { "32 x 32", 32, 16 }, { "16 x 16", 16, 16 } };
    // A list of XPM images that ends with a null pointer.
    const char* const* const* data = ondaro::identity().iconImages;
    for (const Image& i : expected) {
        // Ends the test if the list is too short, before the null end could be read as an image.
        QVERIFY2(*data, i.name);
        // Steps on after reading, so that after the loop data points just past the third image.
        QImage image(*data++);
        QVERIFY2(!image.isNull(), i.name);
        QCOMPARE(image.size(), QSize(i.size, i.size));
        // As in an icon file, transparency is a mask beside the colours:
        // each pixel is either fully transparent or one of the colours.
        QSet<QRgb> colours;
        int transparent = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                QVERIFY2(qAlpha(pixel) == 0 || qAlpha(pixel) == 255, i.name);
                if (qAlpha(pixel) == 0)
                    ++transparent;
                else
                    colours.insert(pixel);
            }
        // With a limit of 2, the first image must have exactly two colours; the others may have
        // from 2 to 16.
        QVERIFY2(colours.size() <= i.maxColours && colours.size() >= 2, i.name);
        QVERIFY2(transparent > 0, i.name);
    }
    // The list has to end here: a fourth image would fail.
    QVERIFY(!*data);
    // Two of the three images are 32 x 32, so only two different sizes are looked for.
    const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(32, 32)));
}

// The checks of fonts and glyphs hold only where the faces the layout's fonts
// are shown with are installed: elsewhere the test is skipped (status 77),
// with the program's own warning, which names the missing package.
int main(int argc, char** argv)
{
    // Has to exist before the fonts are looked up and before any widget is made.
    QApplication app(argc, argv);
    // Starts with the default font, which the loop over the controls would miss: it adds only
    // fonts that a control names for itself.
    std::vector<rt::FontChoice> fonts { rt::defaultFontChoice };
    for (const rt::ControlLayout& control : ondaro::frmOndaroLayout().controls) {
        if (control.font)
            fonts.push_back(*control.font);
    }
    // An empty warning means that nothing is missing, and the tests go ahead.
    if (const QString missing = rt::missingFontsWarning(fonts); !missing.isEmpty()) {
        std::printf("SKIP: %s\n", qPrintable(missing));
        return 77;
    }
    LayoutTest test;
    // QTEST_MAIN would do this as well, but it leaves no room for the font check before the tests.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "layout_test.moc"
