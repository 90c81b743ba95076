/*
 * Decodes UTF-8 to UTF-16 and, for a symbol font, maps each UTF-16 unit by itself, so both texts
 * have equal length.
 */
#include "text_encoding.h"

#include "symbol_font.h"

namespace rt {

QString displayText(std::string_view stored, Charset charset)
{
    const QString text = QString::fromUtf8(stored.data(), static_cast<qsizetype>(stored.size()));
    if (charset != CharsetSymbol)
        return text;
    QString shown;
    shown.reserve(text.size());
    for (QChar c : text)
        shown.append(QChar(symbolFontCharacter(c.unicode())));
    return shown;
}

} // namespace rt
