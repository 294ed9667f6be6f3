/*
 * Declares a CAsBase share that overrides the four share steps and leaves the sharer and the mode
 * to the base constructor.
 */
#ifndef AS_CONF_APP_SHARE_H
#define AS_CONF_APP_SHARE_H

#include "conference/AS/CAsBase.h"

// The share of a conference application (share mode 17).
class AsConfAppShare : public CAsBase {
public:
    AsConfAppShare(CASSharer* aSharer, SHARE_MODE aMode) : CAsBase(aSharer, aMode) {}
    ~AsConfAppShare() override;

    void BeginShare() override;
    void PauseShare() override;
    void EndShare() override;
    void ContinueShare() override;
};

#endif
