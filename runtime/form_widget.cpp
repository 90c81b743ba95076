#include "form_widget.h"

#include "canvas.h"

#include <QCloseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <vector>

namespace rt {

FormWidget::FormWidget()
{
    // The canvas covers the whole client area and only ever changes where it
    // was drawn on, so Qt need neither clear nor repaint the rest.
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FormWidget::paintEvent(QPaintEvent* event)
{
    if (!canvas_)
        return;
    // The screen may have another device pixel ratio than when the canvas
    // was made (the window moved to another screen, or its scale changed).
    try {
        canvas_->setDevicePixelRatio(devicePixelRatioF());
    } catch (const std::bad_alloc&) {
        // No memory for the picture at the new ratio: it stays at its own,
        // which the paint below scales to the window.
    }
    const Image& image = canvas_->picture().image();
    const double ratio = canvas_->picture().devicePixelRatio();
    // A 32-bit picture is handed to Qt as it is, wrapped without a copy. An
    // 8-bit one is not, as Qt might convert all of it at each draw: each band
    // is looked up in its colour table into a 32-bit scratch band, and that
    // is drawn. An index past the table shows black, as in Qt's own
    // conversion.
    const bool indexed = image.format() == Image::Format::Indexed8;
    std::array<QRgb, 256> colours;
    QImage wrapped;
    if (indexed) {
        colours.fill(0xFF000000u);
        const std::vector<Rgb>& table = image.colourTable();
        std::copy_n(table.begin(), std::min<std::size_t>(table.size(), 256), colours.begin());
        if (band_.width() < image.width())
            band_ = QImage(image.width(), BandRows, QImage::Format_RGB32);
        if (band_.isNull())
            return; // out of memory: nothing to draw with, this time
    } else {
        wrapped = QImage(image.row(0), image.width(), image.height(), static_cast<qsizetype>(image.bytesPerRow()),
            QImage::Format_RGB32);
        if (wrapped.isNull())
            return;
    }
    // The device pixels that cover each dirty rectangle, copied one to one,
    // in bands of a few rows: Qt spreads a taller copy over the threads of
    // its pool, which it starts for it, and that costs more than a whole
    // window's copy on one thread.
    const QRect imageRect(0, 0, image.width(), image.height());
    QPainter painter(this);
    for (const QRect& dirty : event->region()) {
        const QRect device = coveringPixels(dirty, ratio) & imageRect;
        for (int top = device.top(); top <= device.bottom(); top += BandRows) {
            const QRect band(device.left(), top, device.width(), std::min(BandRows, device.bottom() + 1 - top));
            const QRectF target(QPointF(band.topLeft()) / ratio, QSizeF(band.size()) / ratio);
            if (!indexed) {
                painter.drawImage(target, wrapped, band);
                continue;
            }
            for (int y = 0; y < band.height(); ++y) {
                const std::uint8_t* from = image.row(band.top() + y) + band.left();
                QRgb* to = reinterpret_cast<QRgb*>(band_.scanLine(y));
                for (int x = 0; x < band.width(); ++x)
                    to[x] = colours[from[x]];
            }
            painter.drawImage(target, band_, QRect(QPoint(), band.size()));
        }
    }
}

void FormWidget::closeEvent(QCloseEvent* event)
{
    // The form hides the window itself when it unloads, possibly later, after
    // a running handler; either way the close request is not Qt's to carry out.
    event->ignore();
    if (onClose_)
        onClose_();
}

} // namespace rt
