#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace rt {

class Canvas;

// The window of a Form: shows the canvas under its child controls and turns
// a close request into the form's own unloading.
class FormWidget : public QWidget {
public:
    FormWidget();

    void setCanvas(Canvas* canvas) { canvas_ = canvas; }
    void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Canvas* canvas_ = nullptr;
    static constexpr int BandRows = 32;
    QImage band_; // a band of an 8-bit canvas in 32 bits, kept from paint to paint
    std::function<void()> onClose_;
};

} // namespace rt
