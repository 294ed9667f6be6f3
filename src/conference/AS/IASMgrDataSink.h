#ifndef I_AS_MGR_DATA_SINK_H
#define I_AS_MGR_DATA_SINK_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "h/SDKInterfaces/interfaces.h"
#include "util/confcli/ISessionClientSink.h"

// What the sharing data layer hands up: the session's events, the share mode of an own share
// and every participant who left. It also keeps the record of who controls the participant's
// own share, which the data layer clears when that controller leaves. Main thread.
class IASMgrDataSink : public ISessionClientSink {
public:
    virtual void SetAsMode(SHARE_MODE aMode) = 0;
    virtual void OnSharerLeaveConf(unsigned int aNodeId) = 0;
    ~IASMgrDataSink() override {}

    void SetMasterID(const CBrenSID& aMaster) { m_MasterID = aMaster; }
    const CBrenSID* GetMasterID() const { return &m_MasterID; }
    void ResetMasterID() { m_MasterID = CBrenSID(); }
    int GetBCtrled() const { return m_bCtrled; }
    // Every caller inverts only while a controller is recorded, so this frees the share.
    void SetBCtrled() { m_bCtrled = m_bCtrled ? 0 : 1; }

protected:
    // 1 while nobody controls the share, 0 while m_MasterID does.
    int m_bCtrled = 1;
    CBrenSID m_MasterID;
};

#endif
