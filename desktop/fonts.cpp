#include "desktop/fonts.h"

#include <QFontDatabase>
#include <QSet>

#include <cmath>
#include <string_view>

namespace rt {

namespace {

struct Substitute {
    std::string_view name;
    const char* families[2];
};

// Liberation Sans and Serif keep the metrics of the classic sans and serif
// faces. DejaVu Serif backs up Liberation Serif for Greek letters it lacks
// (the phi symbol among them).
constexpr Substitute substitutes[] = {
    { "MS Sans Serif", { "Liberation Sans", "DejaVu Sans" } },
    { "Arial", { "Liberation Sans", "DejaVu Sans" } },
    { "Times New Roman", { "Liberation Serif", "DejaVu Serif" } },
    { "Symbol", { "Liberation Serif", "DejaVu Serif" } },
};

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

QFont toQFont(const FontSpec& wanted)
{
    QFont font;
    font.setFamilies(fontFamilies(wanted));
    font.setPixelSize(static_cast<int>(std::lround(wanted.points * 96.0 / 72.0)));
    font.setWeight(wanted.weight >= 700 ? QFont::Bold : QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

QFont defaultFont()
{
    // The classic dialog font: 8 points of the sans face.
    return toQFont(FontSpec { "MS Sans Serif", 8.25, 400, CharsetAnsi });
}

} // namespace rt
