// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/busy_cursor.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace rt {

namespace {

// The names Qt asks a cursor theme for when it shows the busy cursor, in
// its order.
const QStringList busyCursorNames { QStringLiteral("left_ptr_watch"), QStringLiteral("half-busy"),
    QStringLiteral("progress"), QStringLiteral("00000000000000020006000e7e9ffc3f"),
    QStringLiteral("08e8e1c95fe2fc01f976f1e063a24ccd") };

// The cursor size Qt's Wayland plug-in takes when XCURSOR_SIZE says none.
constexpr int DefaultCursorSize = 24;
// Sizes beyond these are settings gone wrong, not cursors.
constexpr int LargestCursorSize = 256;
// The Xcursor library's own bound on an image's side.
constexpr std::uint32_t LargestXcursorSide = 0x7fff;
// A cursor file is a few hundred kilobytes at most; more is not one.
constexpr qint64 LargestXcursorFile = 16 * 1024 * 1024;
// How deep themes may inherit from each other.
constexpr int DeepestInheritance = 16;

constexpr std::uint32_t XcursorMagic = 0x72756358; // "Xcur", little-endian
constexpr std::uint32_t XcursorImageType = 0xfffd0002;
constexpr std::uint32_t XcursorFileHeaderSize = 16;
constexpr std::uint32_t XcursorTocEntrySize = 12;
constexpr std::uint32_t XcursorImageHeaderSize = 36;

// Reads the little-endian words of an Xcursor file, refusing any read past
// its end.
class XcursorReader {
public:
    explicit XcursorReader(const QByteArray& bytes) : bytes_(bytes) { }

    std::optional<std::uint32_t> word(std::uint64_t at) const
    {
        if (at + 4 > std::uint64_t(bytes_.size()))
            return std::nullopt;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes_.constData()) + at;
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
            | std::uint32_t(p[3]) << 24;
    }
    std::uint64_t size() const { return std::uint64_t(bytes_.size()); }

private:
    const QByteArray& bytes_;
};

QString expandHome(const QString& path)
{
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

// The themes `theme` names on its Inherits line, in the first folder that
// describes it.
QStringList inheritedThemes(const QStringList& folders, const QString& theme)
{
    for (const QString& folder : folders) {
        QFile index(folder + QLatin1Char('/') + theme + QLatin1String("/index.theme"));
        if (!index.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QStringList inherited;
        while (!index.atEnd()) {
            const QString line = QString::fromUtf8(index.readLine(4096)).trimmed();
            if (!line.startsWith(QLatin1String("Inherits")))
                continue;
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals < 0 || line.left(equals).trimmed() != QLatin1String("Inherits"))
                continue;
            for (const QString& name : line.mid(equals + 1).split(QRegularExpression(QStringLiteral("[,;]")))) {
                if (!name.trimmed().isEmpty())
                    inherited.append(name.trimmed());
            }
        }
        return inherited;
    }
    return {};
}

// The file of cursor `name` in `theme` or the themes it inherits, depth
// first; empty when there is none.
QString findCursorFile(const QStringList& folders, const QString& theme, const QString& name,
    QSet<QString>& seen, int depth)
{
    if (depth > DeepestInheritance || seen.contains(theme) || theme.contains(QLatin1Char('/')))
        return {};
    seen.insert(theme);
    for (const QString& folder : folders) {
        const QString file = folder + QLatin1Char('/') + theme + QLatin1String("/cursors/") + name;
        if (QFile::exists(file))
            return file;
    }
    for (const QString& parent : inheritedThemes(folders, theme)) {
        const QString file = findCursorFile(folders, parent, name, seen, depth + 1);
        if (!file.isEmpty())
            return file;
    }
    return {};
}

// An arrow with a small turning wheel beside it, where the theme has no busy
// cursor: `side` pixels square.
CursorImage drawnBusyCursor(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double unit = side / 24.0;
    QPainterPath arrow;
    arrow.moveTo(1 * unit, 1 * unit);
    arrow.lineTo(1 * unit, 17 * unit);
    arrow.lineTo(5 * unit, 13 * unit);
    arrow.lineTo(8 * unit, 19 * unit);
    arrow.lineTo(10.5 * unit, 18 * unit);
    arrow.lineTo(7.5 * unit, 12 * unit);
    arrow.lineTo(13 * unit, 12 * unit);
    arrow.closeSubpath();
    painter.setPen(QPen(Qt::white, 1.2 * unit));
    painter.setBrush(Qt::black);
    painter.drawPath(arrow);
    const QRectF wheel(13 * unit, 13 * unit, 9 * unit, 9 * unit);
    painter.setPen(QPen(Qt::white, 3.4 * unit));
    painter.drawEllipse(wheel);
    painter.setPen(QPen(Qt::black, 2 * unit));
    painter.drawArc(wheel, 90 * 16, 270 * 16);
    painter.end();
    return { image, QPoint(int(unit), int(unit)) };
}

} // namespace

QStringList cursorThemeFolders()
{
    QStringList folders;
    const QString path = qEnvironmentVariable("XCURSOR_PATH");
    if (!path.isEmpty()) {
        for (const QString& folder : path.split(QLatin1Char(':'), Qt::SkipEmptyParts))
            folders.append(expandHome(folder));
        return folders;
    }
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    folders.append((dataHome.isEmpty() ? QDir::homePath() + QLatin1String("/.local/share") : dataHome)
        + QLatin1String("/icons"));
    folders.append(QDir::homePath() + QLatin1String("/.icons"));
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& folder : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders.append(folder + QLatin1String("/icons"));
    folders.append(QStringLiteral("/usr/share/pixmaps"));
    return folders;
}

CursorImage readXcursorFile(const QByteArray& bytes, int pixelSize)
{
    const XcursorReader file(bytes);
    const auto magic = file.word(0), headerSize = file.word(4), entries = file.word(12);
    if (!magic || *magic != XcursorMagic || !headerSize || *headerSize < XcursorFileHeaderSize || !entries
        || *headerSize + std::uint64_t(*entries) * XcursorTocEntrySize > file.size())
        return {};
    auto entry = [&](std::uint32_t i, int field) {
        return file.word(*headerSize + std::uint64_t(i) * XcursorTocEntrySize + 4 * field);
    };
    // The nominal size nearest the one asked for, the first of equals.
    std::optional<std::uint32_t> best;
    for (std::uint32_t i = 0; i < *entries; ++i) {
        if (*entry(i, 0) != XcursorImageType)
            continue;
        const std::uint32_t nominal = *entry(i, 1);
        if (!best || std::llabs(std::int64_t(nominal) - pixelSize) < std::llabs(std::int64_t(*best) - pixelSize))
            best = nominal;
    }
    if (!best)
        return {};
    for (std::uint32_t i = 0; i < *entries; ++i) {
        if (*entry(i, 0) != XcursorImageType || *entry(i, 1) != *best)
            continue;
        const std::uint64_t at = *entry(i, 2);
        const auto chunkHeader = file.word(at), type = file.word(at + 4), nominal = file.word(at + 8),
                   width = file.word(at + 16), height = file.word(at + 20), hotX = file.word(at + 24),
                   hotY = file.word(at + 28);
        if (!hotY || *chunkHeader < XcursorImageHeaderSize || *type != XcursorImageType || *nominal != *best
            || *width == 0 || *height == 0 || *width > LargestXcursorSide || *height > LargestXcursorSide
            || *hotX > *width || *hotY > *height)
            return {};
        const std::uint64_t pixels = at + *chunkHeader;
        if (pixels + std::uint64_t(*width) * *height * 4 > file.size())
            return {};
        QImage image(int(*width), int(*height), QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return {};
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] = *file.word(pixels + (std::uint64_t(y) * *width + x) * 4);
        }
        return { image, QPoint(int(*hotX), int(*hotY)) };
    }
    return {};
}

CursorImage readThemeCursor(const QStringList& folders, const QString& theme, const QStringList& names,
    int pixelSize)
{
    for (const QString& name : names) {
        QSet<QString> seen;
        const QString path = findCursorFile(folders, theme, name, seen, 0);
        if (path.isEmpty())
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > LargestXcursorFile)
            continue;
        CursorImage cursor = readXcursorFile(file.readAll(), pixelSize);
        if (!cursor.image.isNull())
            return cursor;
    }
    return {};
}

QCursor busyCursor()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return QCursor(Qt::BusyCursor);
    // The cursor surface's scale, as the plug-in picks it: the largest of
    // the screens' ratios, rounded up.
    int scale = 1;
    for (const QScreen* screen : QGuiApplication::screens())
        scale = std::max(scale, int(std::ceil(screen->devicePixelRatio())));
    bool ok = false;
    int size = qEnvironmentVariableIntValue("XCURSOR_SIZE", &ok);
    if (!ok || size <= 0 || size > LargestCursorSize)
        size = DefaultCursorSize;
    QString theme = qEnvironmentVariable("XCURSOR_THEME");
    if (theme.isEmpty())
        theme = QStringLiteral("default");
    CursorImage cursor = readThemeCursor(cursorThemeFolders(), theme, busyCursorNames, size * scale);
    if (cursor.image.isNull())
        cursor = drawnBusyCursor(size * scale);
    QPixmap pixmap = QPixmap::fromImage(cursor.image);
    // The theme's image is in the surface's pixels; the hot spot is given in
    // the window's.
    pixmap.setDevicePixelRatio(scale);
    return QCursor(pixmap, cursor.hotSpot.x() / scale, cursor.hotSpot.y() / scale);
}

} // namespace rt
