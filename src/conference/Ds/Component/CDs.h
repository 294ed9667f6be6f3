/*
 * Declares one object that plays four parts: command target for the client, component to attach
 * and detach, up-handler for the document manager and the NDF provider, and sink for the session.
 * The session is held by value and the two helpers are owned through pointers, while the client's
 * sink and the conference data are only borrowed. The channel ids and the enrolled flag are shared
 * state, written by the session's callbacks and read when sending.
 */
#ifndef CDS_H
#define CDS_H

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "conference/Ds/CDSUpHandler.h"
#include "conference/Ds/Component/CDsSession.h"
#include "conference/Ds/Component/IDSSessionSink.h"
#include "h/SDKInterfaces/IComponentBase.h"
#include "h/SDKInterfaces/interfaces.h"

class CDSDocManager;
class CDsNdfProvider;
class CDsPduPrivilege;
class IConfData;

// The document-sharing component: the client's commands in, the client's events out, the root
// of the up-handler chain, and the sorter of the session's PDUs to the document manager and the
// NDF provider. Library's main thread.
class CDs : public IDs, public IComponentBase, public CDSUpHandler, public IDSSessionSink {
public:
    CDs();
    ~CDs() override;
    // A copy would hold the same two owned pointers, and both destructors would delete them.
    CDs(const CDs&) = delete;
    CDs& operator=(const CDs&) = delete;

    int SendCommend(void* cmd) override;
    // The sink must outlive its use here, as it is only borrowed. Null is allowed and silences the
    // events, since OnCommand tests for it.
    virtual void SetSink(IDsSink* sink) { m_pSink = sink; }
    virtual int Attach(ISessionClient* session);
    virtual int Detach(int reason);
    int GetComponentType() override { return 3; }
    virtual void SetUserInfo(const CBrenRosterInfo& info);
    virtual void SetConfData(IConfData* confData);

    // Returns the same object as GetRosterInfo. SetUserInfo assigns into it, so the pointer stays
    // valid as long as this component, but what it points to changes.
    CBrenRosterInfo* GetDsRosterInfo() override { return &m_RosterInfo; }
    int SendData(unsigned len, unsigned char* data) override;
    int OnCommand(CDSCmdBase* command) override;
    int GetOption(unsigned option, void* value) override;
    int EncryptData(unsigned char* in, unsigned inLen, unsigned char* out,
                    unsigned& outLen) override;
    int DecryptData(unsigned char* in, unsigned inLen, unsigned char* out,
                    unsigned& outLen) override;
    int SetFirstShareData(unsigned file, unsigned block) override;
    int AllocFileHandle(unsigned& file, const CRtString& name, unsigned firstBlock,
                        unsigned blockCount) override;
    int SendShareData(unsigned file, unsigned block, unsigned len, unsigned char* data,
                      int forceToServer) override;
    int RetrieveShareData(unsigned file, unsigned firstBlock, unsigned blockCount, int privilege,
                          int flag) override;
    int CancelAllShareData(unsigned file) override;
    int CancelAllRetriveData(unsigned file, int dropCache) override;

    CBrenRosterInfo* GetRosterInfo() override { return &m_RosterInfo; }
    void OnDetachNotify(int reason) override;
    void DsEnrolled(int flag) override;
    // Gives back the last flag exactly as it was set, so test it for nonzero rather than for 1.
    int DsEnrolled() override { return m_bdsEnrolled; }
    // This id comes only through here; SetDefChannel fills the other three.
    void SetDsChanTopServer(unsigned id) override { m_dwChanTopServer = id; }
    void OnEnrollConfirm(int) override {}
    int SetDefChannel(unsigned count, const CUpdateChannel* list) override;
    int OnReceiveData(const CBrenSID& src, const CBrenSID& dst, DATA_Priority priority,
                      unsigned flag, unsigned len, unsigned char* data) override;
    void OnRetrieveShareDataConfirm(unsigned file, unsigned block, unsigned len,
                                    unsigned char* data) override;

    unsigned GetDsChanAll() const { return m_dwChanAll; }
    unsigned GetDsChanUserTop() const { return m_dwChanUserTop; }
    unsigned GetDsChanUserOnly() const { return m_dwChanUserOnly; }
    unsigned GetDsChanTopServer() const { return m_dwChanTopServer; }
    CDSDocManager* GetDocManager() const { return m_pDocManager; }
    IConfData* GetConfData() const { return m_pConfData; }
    IDsSink* GetSink() const { return m_pSink; }
    void Handle_Pdu_Privilege(CDsPduPrivilege&) {}

private:
    CDsNdfProvider* m_pNdfProvider;  // owned
    CDSDocManager* m_pDocManager;    // owned
    // Held by value, so it lives exactly as long as this object and outlasts the destructor's
    // body.
    CDsSession m_DsSession;
    IDsSink* m_pSink;  // borrowed
    CBrenRosterInfo m_RosterInfo;
    IConfData* m_pConfData;  // borrowed; the senders' roles are looked up in it
    // After construction written only by DsEnrolled(int), which also zeroes the next three ids
    // when the flag is 0.
    int m_bdsEnrolled;
    // The destination of SendData; it gets the same id as m_dwChanAll.
    unsigned m_dwChanUserTop;
    unsigned m_dwChanUserOnly;
    unsigned m_dwChanAll;
    unsigned m_dwChanTopServer;
};

#endif
