// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/fonts.h"

#include "core/forms/font_substitutes.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QSet>

#include <cmath>
#include <span>
#include <string_view>

namespace rt {

namespace {

// The families that stand in for each font name.
using Substitute = FontSubstitute;
constexpr const auto& substitutes = fontSubstitutes;

// The Debian package that brings each family that stands in for a font.
struct FamilyPackage {
    std::string_view family;
    const char* package;
};

constexpr FamilyPackage familyPackages[] = {
    { "Liberation Sans", "fonts-liberation" },
    { "Liberation Serif", "fonts-liberation" },
    { "DejaVu Sans", "fonts-dejavu-core" },
    { "DejaVu Serif", "fonts-dejavu-core" },
};

constexpr const char* packageOf(std::string_view family)
{
    for (const FamilyPackage& f : familyPackages)
        if (f.family == family)
            return f.package;
    return nullptr;
}

constexpr bool everyFamilyHasItsPackage()
{
    for (const Substitute& s : substitutes)
        for (const char* family : s.families)
            if (!packageOf(family))
                return false;
    return true;
}
static_assert(everyFamilyHasItsPackage(), "a family that stands in for a font has no package named");

// Whether a family is installed under exactly this name, looked up in the
// list of installed families. (QFontDatabase::hasFamily would also resolve
// the font configuration's aliases, many milliseconds of a start-up.)
bool installed(const QString& family)
{
    static const QSet<QString> families = [] {
        QSet<QString> names;
        for (const QString& name : QFontDatabase::families())
            names.insert(name.toCaseFolded());
        return names;
    }();
    return families.contains(family.toCaseFolded());
}

} // namespace

QStringList fontFamilies(const FontChoice& wanted)
{
    const QString name = QString::fromUtf8(wanted.name);
    QStringList families;
    // The named family, when it is installed, comes first and the
    // substitutes after it. A family that is not installed is left out
    // rather than left for Qt to look for: its search ends in the font
    // configuration's fallback list, a few milliseconds of every start for
    // nothing. A real symbol font would show its own glyphs for the mapped
    // Unicode text, so "Symbol" is always replaced.
    if (wanted.charset != CharsetSymbol && installed(name))
        families << name;
    for (const Substitute& s : substitutes) {
        if (s.name == wanted.name) {
            for (const char* family : s.families)
                families << QString::fromLatin1(family);
        }
    }
    if (families.isEmpty())
        families << name;
    return families;
}

QFont toQFont(const FontChoice& wanted)
{
    QFont font;
    font.setFamilies(fontFamilies(wanted));
    font.setPixelSize(pixelSize(wanted));
    font.setWeight(wanted.weight >= 700 ? QFont::Bold : QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

QFont toQFont(const FontChoice& wanted, double factor, const QPaintDevice& device)
{
    QFont font = toQFont(wanted);
    const int dpi = device.logicalDpiY();
    if (factor != 1 && factor > 0 && dpi > 0) {
        font.setPointSizeF(pixelSize(wanted) * factor * 72.0 / dpi);
        // Unhinted, each letter advances by its own width at this size, not
        // by that width rounded to whole pixels: the text's length then
        // follows the factor, as the boxes laid out for it do.
        font.setHintingPreference(QFont::PreferNoHinting);
    }
    return font;
}

QFont toQFont(const FontChoice& wanted, double factor, const QPaintDevice& device, const QString& text)
{
    QFont font = toQFont(wanted, factor, device);
    if (factor == 1 || text.isEmpty())
        return font;
    const double own = QFontMetricsF(toQFont(wanted), const_cast<QPaintDevice*>(&device)).horizontalAdvance(text);
    const double scaled = QFontMetricsF(font, const_cast<QPaintDevice*>(&device)).horizontalAdvance(text);
    font.setLetterSpacing(QFont::AbsoluteSpacing, (own * factor - scaled) / text.size());
    return font;
}

QString missingFontsWarning(std::span<const FontChoice> wanted)
{
    // What is missing, as "font (the face that stands in for it)", by the
    // package that brings it.
    QStringList packages;
    QList<QStringList> missing;
    const auto note = [&](const char* family, const QString& what) {
        const QString package = QString::fromLatin1(packageOf(family));
        qsizetype i = packages.indexOf(package);
        if (i < 0) {
            packages << package;
            missing << QStringList();
            i = packages.size() - 1;
        }
        if (!missing[i].contains(what))
            missing[i] << what;
    };
    for (const FontChoice& font : wanted) {
        const QString name = QString::fromUtf8(font.name);
        const bool symbol = font.charset == CharsetSymbol;
        for (const Substitute& s : substitutes) {
            if (s.name != font.name)
                continue;
            const QString first = QString::fromLatin1(s.families[0]);
            if (!symbol && installed(name))
                break;
            if (!installed(first))
                note(s.families[0], QStringLiteral("\"%1\" (%2)").arg(name, first));
            // The symbol font's Greek letters are not all in the first face.
            if (symbol && !installed(QString::fromLatin1(s.families[1])))
                note(s.families[1], QStringLiteral("the Greek letters of \"%1\" (%2)").arg(name, QString::fromLatin1(s.families[1])));
        }
    }
    if (packages.isEmpty())
        return {};
    QStringList parts;
    for (qsizetype i = 0; i < packages.size(); ++i)
        parts << QStringLiteral("%1 need the package %2").arg(missing[i].join(QStringLiteral(", ")), packages[i]);
    return QStringLiteral("warning: fonts are missing, so texts may be clipped or shown as boxes: %1.")
        .arg(parts.join(QStringLiteral("; ")));
}

QFont defaultFont()
{
    return toQFont(defaultFontChoice);
}

} // namespace rt
