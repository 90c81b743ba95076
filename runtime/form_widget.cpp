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
    // In bands of a few rows, also at twice the pixels on a scaled screen:
    // Qt spreads a taller copy over the threads of its pool, which it starts
    // for it, and that costs more than a whole window's copy on one thread.
    constexpr int BandRows = 32;
    QPainter painter(this);
    for (const QRect& dirty : event->region()) {
        for (int top = dirty.top(); top <= dirty.bottom(); top += BandRows) {
            const QRect band(dirty.left(), top, dirty.width(), std::min(BandRows, dirty.bottom() + 1 - top));
            painter.drawImage(band.topLeft(), canvas_->image(), band);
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
