/*
 * Gives an application share its own type, adding traces and a sink check at the start to the
 * thread handling in CAsBase.
 */
#ifndef C_AS_APP_SHARE_H
#define C_AS_APP_SHARE_H

#include "conference/AS/CAsBase.h"

// The share of one application (share mode 16).
class CAsAppShare : public CAsBase {
public:
    CAsAppShare(CASSharer* aSharer, SHARE_MODE aMode) : CAsBase(aSharer, aMode) {}
    ~CAsAppShare() override;

    void BeginShare() override;
    void PauseShare() override;
    void EndShare() override;
    void ContinueShare() override;
};

#endif
