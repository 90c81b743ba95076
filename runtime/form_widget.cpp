#include "form_widget.h"

#include "canvas.h"

#include <QCloseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <array>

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
    canvas_->setDevicePixelRatio(devicePixelRatioF());
    const QImage& image = canvas_->image();
    const double ratio = image.devicePixelRatio();
    // An 8-bit picture is not handed to Qt, which might convert all of it at
    // each draw: each band is looked up in its colour table into a 32-bit
    // scratch band, and that is drawn. An index past the table shows black,
    // as in Qt's own conversion.
    const bool indexed = image.format() == QImage::Format_Indexed8;
    std::array<QRgb, 256> colours;
    if (indexed) {
        colours.fill(0xFF000000u);
        const QList<QRgb> table = image.colorTable();
        std::copy_n(table.begin(), std::min<qsizetype>(table.size(), 256), colours.begin());
    }
    // The device pixels that cover each dirty rectangle, copied one to one,
    // in bands of a few rows: Qt spreads a taller copy over the threads of
    // its pool, which it starts for it, and that costs more than a whole
    // window's copy on one thread.
    constexpr int BandRows = 32;
    QPainter painter(this);
    for (const QRect& dirty : event->region()) {
        const QRect device = coveringPixels(dirty, ratio) & image.rect();
        for (int top = device.top(); top <= device.bottom(); top += BandRows) {
            const QRect band(device.left(), top, device.width(), std::min(BandRows, device.bottom() + 1 - top));
            const QRectF target(QPointF(band.topLeft()) / ratio, QSizeF(band.size()) / ratio);
            if (!indexed) {
                painter.drawImage(target, image, band);
                continue;
            }
            if (band_.width() < band.width())
                band_ = QImage(image.width(), BandRows, QImage::Format_RGB32);
            for (int y = 0; y < band.height(); ++y) {
                const uchar* from = image.constScanLine(band.top() + y) + band.left();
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
