#include "form_widget.h"

#include "canvas.h"

#include <QCloseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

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
            painter.drawImage(QRectF(QPointF(band.topLeft()) / ratio, QSizeF(band.size()) / ratio), image, band);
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
