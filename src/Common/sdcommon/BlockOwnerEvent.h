#ifndef BLOCK_OWNER_EVENT_H
#define BLOCK_OWNER_EVENT_H

#include "Common/sdcommon/CSDUserRegulator.h"
#include "util/h/RtThreadInterface.h"
#include "util/h/RtUtilTemplates.h"

// Records a member as the owner of a block once the whole block has gone out to it, after the
// send pass that sent it has returned.
class BlockOwnerEvent : public IRtEvent {
public:
    BlockOwnerEvent(unsigned int aFileHandle, unsigned int aBlockID, CSDUserRegulator* aRegulator)
        : m_fileHandle(aFileHandle), m_blockID(aBlockID), m_regulator(aRegulator) {}

    RtResult OnEventFire() override;

private:
    unsigned int m_fileHandle;
    unsigned int m_blockID;
    CRtAutoPtr<CSDUserRegulator> m_regulator;
};

#endif
