#pragma once

#include <QImage>
#include <QWidget>

class QPainter;

#include <functional>

namespace ui {

// A picture control: draws its bitmap at its own top-left corner, one
// bitmap pixel to one logical pixel, without stretching or centring. Loading
// a bitmap makes the control the bitmap's size; its top-left corner stays.
// On a scaled screen the bitmap is drawn at the device pixel ratio, pixel
// for pixel, so what lies on it stays where it lies.
class Picture : public QWidget {
    Q_OBJECT
public:
    Picture(const char* name, QWidget* parent, const QRect& geometry);

    // Shows `image` (read by files::BitmapFile, as the check reads it).
    void setImage(const QImage& image);
    // The same, decoded by `decode` when it is first painted or asked for:
    // a picture that starts hidden costs nothing until then.
    void setImage(const QSize& size, std::function<QImage()> decode);
    const QImage& image() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void paintIndexed(QPainter& painter, const QRect& area);
    void coverWhole();

    mutable std::function<QImage()> decode_;
    mutable QImage image_;
    QImage drawn_; // a bitmap of direct colours in a format a paint copies, made at the first paint
    QImage band_;  // a few rows of an indexed bitmap in screen pixels, for each paint again
};

} // namespace ui
