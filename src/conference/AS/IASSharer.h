/*
 * Defines a purely abstract interface for running an own share, sending its data and handling
 * control of it; it holds no state, so any rule on call order is up to the implementing class.
 */
#ifndef I_AS_SHARER_H
#define I_AS_SHARER_H

#include "conference/AS/ASComponentState.h"
#include "h/SDKInterfaces/interfaces.h"

// The participant's own share as the session logic drives it.
class IASSharer {
public:
    virtual void StartShareDeskTop(SHARE_MODE aMode) = 0;
    virtual void PauseShareDeskTop() = 0;
    virtual void StopShareDeskTop() = 0;
    virtual void ContinueShareDestop() = 0;
    virtual void SetShareParam(int aFirst, int aSecond) = 0;
    virtual int SendShareDesktopData(void* aData, int aLength, SendDataType aType) = 0;
    virtual void InitializeASShare(int aFirst, int aSecond, int aThird) = 0;
    virtual void SetApplyControl(ASComponentState aState) = 0;
    virtual void EndControl() = 0;
    // Virtual, so an implementation can be deleted through this interface.
    virtual ~IASSharer() {}
};

#endif
