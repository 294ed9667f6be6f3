#include "client/mainwindow/PanelPlacement.h"

#include <algorithm>
#include <optional>

namespace {

// The least move that takes the frame into the area.
QPoint IntoArea(const QPoint& at, const QSize& frame, const QRect& area) {
    return {std::max(area.left(), std::min(at.x(), area.x() + area.width() - frame.width())),
            std::max(area.top(), std::min(at.y(), area.y() + area.height() - frame.height()))};
}

// Each column with each row, in that order of preference, moved into the area.
QVector<QRect> Places(const QVector<int>& columns, const QVector<int>& rows, const QSize& frame,
                      const QRect& area) {
    QVector<QRect> places;
    for (int x : columns)
        for (int y : rows) places << QRect(IntoArea({x, y}, frame, area), frame);
    return places;
}

std::optional<QPoint> FirstClear(const QVector<QRect>& places, const QVector<QRect>& avoided) {
    for (const QRect& place : places) {
        if (std::none_of(avoided.cbegin(), avoided.cend(),
                         [&](const QRect& other) { return place.intersects(other); }))
            return place.topLeft();
    }
    return std::nullopt;
}

int CoveredArea(const QRect& place, const QRect& other) {
    const QRect common = place.intersected(other);
    return common.width() * common.height();
}

}  // namespace

QPoint PlacePanel(const QRect& available, const QRect& conference, const QRect& toolbar,
                  const QSize& frame, const QVector<QRect>& open) {
    const int width = frame.width(), height = frame.height();
    // Beside the window's right side, then its left one; then over it along those sides, so that
    // as much of the video as the room allows stays in sight; then the area's own edges.
    const QVector<int> columns = {
        conference.x() + conference.width(),         conference.x() - width,
        conference.x() + conference.width() - width, conference.x(),
        available.x() + available.width() - width,   available.x()};
    // Beside the window a panel lines up with its top; over it, a panel stands on the toolbar,
    // near the button that opened it. Either way the next panel goes below or above one open.
    QVector<int> besideRows = {conference.y()}, overRows = {toolbar.y() - height};
    for (const QRect& other : open) {
        besideRows << other.y() + other.height() << other.y() - height;
        overRows << other.y() - height << other.y() + other.height();
    }
    for (QVector<int>* rows : {&besideRows, &overRows}) {
        *rows << conference.y() + conference.height() << conference.y() - height << available.y()
              << available.y() + available.height() - height;
    }
    const QVector<QRect> beside = Places(columns, besideRows, frame, available);
    const QVector<QRect> over = Places(columns, overRows, frame, available);

    if (auto at = FirstClear(beside, QVector<QRect>(open) << conference)) return *at;
    if (auto at = FirstClear(over, QVector<QRect>(open) << toolbar)) return *at;
    // With no room for both, the later panel covers the earlier one rather than the toolbar.
    if (auto at = FirstClear(over, {toolbar})) return *at;
    // A screen too small for the panel and the toolbar together: it covers as little as it can.
    return std::min_element(over.cbegin(), over.cend(),
                            [&](const QRect& a, const QRect& b) {
                                return CoveredArea(a, toolbar) < CoveredArea(b, toolbar);
                            })
        ->topLeft();
}
