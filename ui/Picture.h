#pragma once

#include "files/PictureData.h"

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

    // Shows `picture` (read by files::BitmapFile, as the check reads it).
    void setImage(const files::PictureData& picture);
    // The same, decoded by `decode` when it is first painted or asked for:
    // a picture that starts hidden costs nothing until then.
    void setImage(const QSize& size, std::function<files::PictureData()> decode);
    // What is shown, as Qt's reader gives it.
    const QImage& image() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const files::PictureData& picture() const;
    template <class ColourRow>
    void paintIndexed(QPainter& painter, const QRect& area, QList<QRgb> colours, const ColourRow& colourRow);
    void coverWhole();

    mutable std::function<files::PictureData()> decode_;
    mutable files::PictureData picture_;
    mutable QImage image_; // the picture as Qt's image, made when asked for
    QImage drawn_;         // a bitmap of direct colours in a format a paint copies, made at the first paint
    QImage band_;          // a few rows of an indexed bitmap in screen pixels, for each paint again
};

} // namespace ui
