#ifndef VIDEOPANELFACTORY_H
#define VIDEOPANELFACTORY_H

#include <QWidget>

class VideoPanel;

// Chooses the tile for a channel: the local preview for the local user's own channel, a remote
// tile otherwise. GUI thread only.
class VideoPanelFactory {
public:
    // The caller owns the tile as a child of parent.
    static VideoPanel* create(ulong channel, ulong user, QWidget* parent);
};

#endif  // VIDEOPANELFACTORY_H
