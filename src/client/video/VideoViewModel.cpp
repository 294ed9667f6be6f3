/*
 * Holds the tile shape shared by all view models and derives one side of a tile from the other.
 */
#include "client/video/VideoViewModel.h"

#include "client/mainwindow/VideoDisplayWidget.h"

float VideoViewModel::s_width_fract = 16;
float VideoViewModel::s_height_fract = 9;

void VideoViewModel::changeFraction(VideoFraction fraction, const QSize& size) {
    if (fraction == Fraction16x9) {
        s_width_fract = 16;
        s_height_fract = 9;
    } else if (fraction == Fraction4x3) {
        s_width_fract = 4;
        s_height_fract = 3;
    }
    // The layout runs even when the shape is unchanged.
    resize(size);
}

int VideoViewModel::widgetWidth() const { return m_widget->width(); }

int VideoViewModel::widgetHeight() const { return m_widget->height(); }

int VideoViewModel::heightForWidth(int width) {
    // Width 316 at 16:9 gives 177.75, cut to 177; converting that back gives 314, so repeated
    // conversions shrink a tile.
    return static_cast<int>(static_cast<float>(width) * s_height_fract / s_width_fract);
}

int VideoViewModel::widthForHeight(int height) {
    return static_cast<int>(static_cast<float>(height) * s_width_fract / s_height_fract);
}
