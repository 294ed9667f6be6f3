#ifndef VIDEOVIEWMODEL_H
#define VIDEOVIEWMODEL_H

#include <QObject>

// Where the tiles of a video area go. Only the two settings that both video areas share exist so
// far: the tile shape and the layout. GUI thread only.
class VideoViewModel : public QObject {
public:
    enum VideoFraction { Fraction16x9 = 0, Fraction4x3 = 1 };
    enum ViewModelType { ViewModelMaster = 0, ViewModelPlane = 1 };
};

#endif  // VIDEOVIEWMODEL_H
