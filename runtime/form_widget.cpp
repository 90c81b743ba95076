#include "form_widget.h"

#include "canvas.h"

#include <QCloseEvent>
#include <QPaintEvent>
#include <QPainter>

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
    QPainter painter(this);
    const QRect dirty = event->rect();
    painter.drawImage(dirty.topLeft(), canvas_->image(), dirty);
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
