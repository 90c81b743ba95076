#include "fonts.h"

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

} // namespace

QStringList fontFamilies(const FontSpec& wanted)
{
    const QString name = QString::fromUtf8(wanted.name);
    QStringList families;
    // The named family comes first and the substitutes after it: Qt takes
    // the first one installed, by its exact name. (Asking the font database
    // whether a family is installed would cost a start-up many milliseconds
    // of font configuration alias matching, family by family.) A real
    // symbol font would show its own glyphs for the mapped Unicode text, so
    // "Symbol" is always replaced.
    if (wanted.charset != CharsetSymbol)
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
