#ifndef FRAME_PREDICATES_H
#define FRAME_PREDICATES_H

#include "Common/BrenSessionCommon/videobuffer/CDataPackage.h"

// The kinds of frame a drop walk may throw away. Every package of a frame carries the same data
// flag and the same key-frame answer, so a walk that drops by one of these drops whole frames.

struct CIsTrue {
    bool operator()(const CDataPackage*) const { return true; }
};

struct CIsIFrame {
    bool operator()(const CDataPackage* aPackage) const { return aPackage->IsIFrame(); }
};

struct CIsPFrame {
    bool operator()(const CDataPackage* aPackage) const { return !aPackage->IsIFrame(); }
};

// The video P0 and P1 frames, the first a congested buffer gives up.
struct CIsP0P1Frame {
    bool operator()(const CDataPackage* aPackage) const {
        return aPackage->GetDataFlag() == 6 || aPackage->GetDataFlag() == 9;
    }
};

struct CIsMPIFrame {
    bool operator()(const CDataPackage* aPackage) const { return aPackage->GetDataFlag() == 11; }
};

struct CIsMPPFrame {
    bool operator()(const CDataPackage* aPackage) const { return aPackage->GetDataFlag() == 12; }
};

#endif
