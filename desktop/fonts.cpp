#include "desktop/fonts.h"

#include "core/forms/font_substitutes.h"

#include <QFontDatabase>
#include <QSet>

#include <cmath>
#include <string_view>

namespace rt {

namespace {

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

QStringList fontFamilies(const FontSpec& wanted)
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
    for (const char* family : substituteFamilies(wanted.name))
        families << QString::fromLatin1(family);
    if (families.isEmpty())
        families << name;
    return families;
}

QFont toQFont(const FontSpec& wanted)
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

QFont defaultFont()
{
    return toQFont(defaultFontSpec);
}

} // namespace rt
