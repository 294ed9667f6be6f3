#ifndef PANEL_PLACEMENT_H
#define PANEL_PLACEMENT_H

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

// Where a window that the conference window opens from its toolbar (the participant list, the
// chat) puts the top left corner of its frame, everything in global coordinates. It goes beside
// the conference window where the available area has room, else over the window's video with
// the toolbar left free; clear of the panels already open while there is room for that, and on
// the available area (one larger than that starts at its top left, where its title bar can be
// reached).
QPoint PlacePanel(const QRect& available, const QRect& conference, const QRect& toolbar,
                  const QSize& frame, const QVector<QRect>& open = {});

#endif  // PANEL_PLACEMENT_H
