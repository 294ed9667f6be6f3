#ifndef C_CONF_SESSION_H
#define C_CONF_SESSION_H

#include <atomic>
#include <functional>

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"
#include "Common/BrenSessionCommon/CSessRosterInfo.h"
#include "Common/BrenSessionCommon/CSessionKey.h"
#include "util/confcli/ISessionClient.h"
#include "util/confcli/ISessionClientSink.h"
#include "util/confcli/IShareDataSink.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtMutex.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtUtilTemplates.h"

class CConference;

enum SessionStatus {
    SESSION_STATUS_NONE = 0,
    SESSION_STATUS_DATA_CONNECTING = 1,
    SESSION_STATUS_SDGP_CONNECTING = 2,
    SESSION_STATUS_ENROLLING = 3,
    SESSION_STATUS_ENROLLED = 4,
    SESSION_STATUS_DETACHED = 5,
};

// One component's session on the conference: enrolment, the requests to the server, the data
// path and the forwarding of the server's indications to the component's sink.
//
// Runs on the conference's thread, except OnReceiveData (the thread that delivered the data),
// and SendData and the requests to the server (UpdateResource, UpdateChannel, UpdateRoster,
// SetUseStatus, QueryUserID), which may come from any thread: they check their arguments and
// the enrolment on the caller's thread and move the rest, with copies of the arguments, to the
// conference's thread, which alone touches the connection and the session's state. The link
// to the conference is a counted reference that the conference's teardown clears, so a
// session a component still holds never reaches a conference that is gone. Ciphering uses one
// buffer per direction, since sending and receiving may run on different threads.
class CConfSession : public ISessionClient,
                     public ISessionClientSink,
                     public IShareDataSink,
                     public CRtReferenceControlT<CRtMutexThread> {
public:
    enum { OPT_4353 = 4353, OPT_CONF_SECURITY = 4354, OPT_ENCRYPT = 4355 };
    enum { kDetachSilently = 40398, kLongData = 8192 };

    // Makes the session class of the key's type with one reference for the caller.
    static int CreateSession(CConference& aConference, const CSessionKey& aKey,
                             CConfSession*& aSession);
    // Replaces the classes CreateSession makes (null restores them) and returns the maker it
    // replaces: the components' own session kinds, and tests, plug in here.
    typedef CConfSession* (*SessionMaker)(CConference& aConference, const CSessionKey& aKey);
    static SessionMaker SetSessionMaker(SessionMaker aMaker);

    CConfSession(CConference& aConference, const CSessionKey& aKey);
    ~CConfSession() override;

    uint32_t AddReference() override;
    uint32_t ReleaseReference() override;

    void SetServerID(const CBrenSID& aServerID, const CBrenSID& aTopServerID);
    const CBrenSID& GetUserID() const { return m_rosterInfo.GetUserId(); }
    const CSessionKey& GetSessionKey() const { return m_key; }
    bool IsRosterUpdate() const;
    int GetStatus() const { return m_status; }
    // Called by the conference's teardown: from then on the session reaches no conference.
    void ClearConference();
    void OnDataConnection(int aResult);
    void OnSharedataGroup(int aResult);

    // ISessionClient
    int OpenWith(ISessionClientSink* aSink) override;
    int Enroll(unsigned int aNumberResource, const CBrenResource* aResources,
               const CSessRosterInfo& aInfo, unsigned int aEnrollFlag) override;
    int Detach(int aReason) override;
    int UpdateResource(unsigned int aNumberResource, CUpdateResource* aUpdates) override;
    int UpdateChannel(unsigned int aNumberChannel, const CUpdateChannel* aUpdates) override;
    int UpdateRoster(const CSessRosterInfo& aInfo) override;
    int SetUseStatus(unsigned int aOldStatus, unsigned int aNewStatus, const CBrenSID& aNodeID,
                     const CBrenSID& aDestID) override;
    int SendData(const CBrenSID& aDestID, DATA_Priority aPriority, unsigned int aDataFlag,
                 unsigned int aLength, unsigned char* aData) override;
    int SetOption(unsigned int aOptType, void* aValue) override;
    int GetOption(unsigned int aOptType, void* aValue) override;
    int EncryptData(unsigned char* aIn, unsigned int aLength, unsigned char* aOut,
                    unsigned int& aOutLength) override;
    int DecryptData(unsigned char* aIn, unsigned int aLength, unsigned char* aOut,
                    unsigned int& aOutLength) override;
    int QueryUserID(const CBrenSID& aNodeID) override;

    // ISessionClientSink: the conference's calls.
    void OnEnrollConfirm(int aResult, const CBrenSID& aUserID, const CBrenSID& aServerID,
                         const CBrenSID& aTopServerID) override;
    void OnDetach(int aReason) override;
    void OnRosterUpdate(unsigned int aCount, const CUpdateSessRoster* aUpdates) override;
    void OnUpdateResource(unsigned int aCount, const CUpdateResource* aUpdates) override;
    void OnChannelUpdate(unsigned int aCount, const CUpdateChannel* aUpdates) override;
    void OnUserStatus(const CBrenSID& aSrcID, const CBrenSID& aUpdatedID, unsigned int aOldStatus,
                      unsigned int aNewStatus) override;
    void OnReceiveData(const CBrenSID& aSrcID, const CBrenSID& aDstID, DATA_Priority aPriority,
                       unsigned int aDataFlag, unsigned int aLength,
                       unsigned char* aData) override;
    void OnQueryUserID(const CBrenSID& aNodeID, const CBrenSID& aUserID) override;

    // IShareData: only the shared-data kinds implement it.
    int OpenWithShareSink(IShareDataSink* aSink) override;
    int AllocFileHandle(unsigned int& aFileHandle, const CRtString& aFileName,
                        unsigned int aBegBlockId, unsigned int aBlockNum) override;
    int SendShareData(unsigned int aFileHandle, unsigned int aBlockHandle, unsigned int aLength,
                      unsigned char* aData, int aForce2Server) override;
    int ResendShareData(unsigned int aFileHandle, unsigned int aBlockHandle) override;
    int SetFirstShareData(unsigned int aFileHandle, unsigned int aBlockHandle) override;
    int CancelShareData(unsigned int aFileHandle, unsigned int aStartBlockHandle,
                        unsigned int aNumberBlock) override;
    int CancelAllShareData(unsigned int aFileHandle) override;
    int RetrieveShareData(unsigned int aFileHandle, unsigned int aStartBlockHandle,
                          unsigned int aNumberBlock, RetrivePriviledge aPriviledge,
                          int aLast) override;
    int CancelRetriveData(unsigned int aFileHandle, unsigned int aStartBlockHandle,
                          unsigned int aNumberBlock, int aRemoveCache) override;
    int CancelAllRetriveData(unsigned int aFileHandle, int aRemoveCache) override;
    void OnSendShareDataConfirm(unsigned int aFileHandle, unsigned int aBlockHandle,
                                int aResult) override;
    void OnRetrieveShareDataConfirm(unsigned int aFileHandle, unsigned int aBlockHandle,
                                    unsigned int aLength, unsigned char* aData) override;

    virtual int NeedDatatrasp() { return 0; }
    virtual int NeedSharedata() { return 0; }
    // The conference's connection takes data again: what waits in the session's send buffers
    // leaves now, oldest first, so that a stream that pauses or ends still sends its tail.
    virtual void ResumeSend() {}

protected:
    virtual void SessEnrolData() {}
    virtual void SessClearData();
    virtual int SessSenddData(const CBrenSID& aDestID, DATA_Priority aPriority,
                              unsigned int aDataFlag, unsigned int aLength, unsigned char* aData);
    int SendData_Async(const CBrenSID& aDestID, DATA_Priority aPriority, unsigned int aDataFlag,
                       CRtMessageBlock* aData);
    int SendData_i(const CBrenSID& aDestID, DATA_Priority aPriority, unsigned int aDataFlag,
                   unsigned int aLength, unsigned char* aData);
    int EncryptData_i(unsigned char* aIn, unsigned int aLength, unsigned char*& aOut,
                      unsigned int& aOutLength, unsigned char*& aBuffer, unsigned int& aCapacity);
    int DecryptData_i(unsigned char* aIn, unsigned int aLength, unsigned char*& aOut,
                      unsigned int& aOutLength, unsigned char*& aBuffer, unsigned int& aCapacity);
    typedef int (CConfSession::*Cipher)(unsigned char*, unsigned int, unsigned char*,
                                        unsigned int&);
    // Ciphers aIn into the growing aBuffer; aWho and aCipherName name the caller in log lines.
    int CipherInto(Cipher aCipher, const char* aWho, const char* aCipherName, unsigned char* aIn,
                   unsigned int aLength, unsigned char*& aOut, unsigned int& aOutLength,
                   unsigned char*& aBuffer, unsigned int& aCapacity);
    int SecurityBuffer(unsigned int aLength, unsigned char*& aBuffer, unsigned int& aCapacity);
    int SendEnrollPdu(int aResult);
    int SendRequest(CBrenSvrPduBase& aPdu);
    // Runs aRequest at once on the conference's thread and returns its result. From another
    // thread it is posted there and the result is RT_OK once it is queued: a failure it meets
    // on its turn (the session no longer enrolled, the send refused) is only logged, as aWho.
    int RunRequest(const char* aWho, std::function<int()> aRequest);
    int PostRequest(CConference& aConference, const char* aWho, std::function<int()> aRequest);
    void RunPostedRequest(const char* aWho, std::function<int()>& aRequest);
    // Marks the updates as the session user's, maps them in the conference and sends them.
    int SendChannelUpdates(unsigned int aCount, CUpdateChannel* aUpdates);
    // The conference while the link holds, else null.
    CRtAutoPtr<CConference> Conference() const;
    void ReleaseFromConference();

    int m_confType;
    CRtAutoPtr<CConference> m_conference RT_GUARDED_BY(m_linkMutex);
    mutable CRtMutexThread m_linkMutex;
    ISessionClientSink* m_sessSink;
    CSessionKey m_key;
    // Written on the conference thread, read by audio sends on the network thread too.
    std::atomic<int> m_status;
    CSessRosterInfo m_rosterInfo;
    CBrenSID m_serverID;
    CBrenSID m_topServerID;
    std::atomic<int> m_encrypt;
    unsigned int m_sendBufCapacity;
    unsigned char* m_sendBuf;
    unsigned int m_recvBufCapacity;
    unsigned char* m_recvBuf;
    unsigned int m_enrollFlag;

private:
    void FreeSecurityBuffers();
};

#endif
