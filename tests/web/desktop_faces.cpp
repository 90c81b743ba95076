// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints, for every character of every text the desktop window shows, the
// font face Qt draws it from, one line each:
//
//   control<TAB>U+XXXX<TAB>family<TAB>weight<TAB>PostScript name
//
// where weight is 400 or 700, the face's own, as its file gives it. The
// face is the one Qt's font matching picks for the character in the
// control's font, fallback included, so that the page can be checked to
// draw each character from the same face. Blanks are listed too: their
// face sets the text's spacing. The title is left out: the window manager,
// not the window, draws it, in a font of its own.
//
//   QT_QPA_PLATFORM=offscreen ondaro_desktop_faces

#include "desktop/widgets.h"
#include "tests/support.h"

#include <QApplication>
#include <QGlyphRun>
#include <QLineEdit>
#include <QRawFont>
#include <QTextLayout>

#include <cstdio>

namespace {

// The face Qt draws the character at `at` of `text` from, in `font`.
QRawFont faceOf(const QString& text, qsizetype at, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns(static_cast<int>(at), 1);
    return runs.isEmpty() ? QRawFont() : runs.front().rawFont();
}

// The face's PostScript name, from its naming table (Windows or Mac
// records, in UTF-16 or Latin-1); empty when it has none.
QString postScriptName(const QRawFont& face)
{
    const QByteArray table = face.fontTable("name");
    const auto u16 = [&](qsizetype at) {
        return at + 2 <= table.size() ? (quint8(table[at]) << 8 | quint8(table[at + 1])) : -1;
    };
    const int count = u16(2), strings = u16(4);
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 6 + 12 * qsizetype(i);
        const int platform = u16(record), nameId = u16(record + 6), length = u16(record + 8),
                  offset = u16(record + 10);
        if (nameId != 6 || length < 0 || strings + offset + length > table.size())
            continue;
        const QByteArray bytes = table.mid(strings + offset, length);
        if (platform == 3 || platform == 0) {
            QString name;
            for (qsizetype j = 0; j + 1 < bytes.size(); j += 2)
                name += QChar(char16_t(quint8(bytes[j]) << 8 | quint8(bytes[j + 1])));
            return name;
        }
        if (platform == 1)
            return QString::fromLatin1(bytes);
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    test::Ondaro ondaro;
    ondaro.load();
    int failures = 0;
    const QList<QWidget*> widgets = ondaro.widget("LabReprezentace")->window()->findChildren<QWidget*>();
    for (const QWidget* w : widgets) {
        const QString text = rt::shownText(w);
        if (w->objectName().isEmpty() || text.isEmpty())
            continue;
        // A text box the user can edit may come to hold a number.
        const auto* edit = qobject_cast<const QLineEdit*>(w);
        const QString shown = edit && !edit->isReadOnly() ? text + QStringLiteral("0123456789-") : text;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const bool pair =
                shown.at(i).isHighSurrogate() && i + 1 < shown.size() && shown.at(i + 1).isLowSurrogate();
            const char32_t c = pair ? QChar::surrogateToUcs4(shown.at(i), shown.at(i + 1)) : shown.at(i).unicode();
            const QRawFont face = faceOf(shown, i, w->font());
            if (pair)
                ++i;
            if (!face.isValid() || !face.supportsCharacter(c)) {
                std::fprintf(stderr, "no face draws U+%04X of %s\n", unsigned(c), qPrintable(w->objectName()));
                ++failures;
                continue;
            }
            std::printf("%s\tU+%04X\t%s\t%d\t%s\n", qPrintable(w->objectName()), unsigned(c),
                qPrintable(face.familyName()), face.weight() >= QFont::DemiBold ? 700 : 400,
                qPrintable(postScriptName(face)));
        }
    }
    return failures ? 1 : 0;
}
