/*
 * Gives the desktop share its own type on top of CAsBase, with overrides that add traces to the
 * inherited thread handling.
 */
#ifndef C_AS_DESTOP_SHARE_H
#define C_AS_DESTOP_SHARE_H

#include "conference/AS/CAsBase.h"

// The share of the whole desktop (share mode 18).
class CAsDestopShare : public CAsBase {
public:
    CAsDestopShare(CASSharer* aSharer, SHARE_MODE aMode) : CAsBase(aSharer, aMode) {}
    ~CAsDestopShare() override;

    void BeginShare() override;
    void PauseShare() override;
    void EndShare() override;
    void ContinueShare() override;

    // No set-up is done here; 0 is the fixed result.
    int Initialize() { return 0; }
};

#endif
