/*
 * Declares an adapter that is both the receiver of the session's events and the component's way to
 * send requests. The usual order is OpenWith, Attach, traffic once the enrolment is confirmed,
 * then Detach, or OnDetach when the session ends it. Neither neighbour is freed here, so each must
 * live for as long as it is set.
 */
#ifndef CDS_SESSION_H
#define CDS_SESSION_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "util/confcli/ISessionClient.h"
#include "util/confcli/ISessionClientSink.h"
#include "util/confcli/IShareDataSink.h"

class IDSSessionSink;

// The document-sharing component's link to the conference's document session: enrols, passes
// PDUs and shared-data requests on, and turns the session's callbacks into the component's.
// Library's main thread.
class CDsSession : public ISessionClientSink, public IShareDataSink {
public:
    // The values travel as void pointers, so the type must fit the number: the previous user takes
    // a CBrenSID, the other two an int.
    enum { kOptionPreviousUser = 4360, kOptionSecurity = 4354, kOptionEncryptShareData = 4356 };

    CDsSession() : m_pSession(nullptr), m_pDsSink(nullptr) {}
    // Does not detach. An attached session still has this object as its sink, so Detach comes
    // before destruction.
    ~CDsSession() override {}
    // Not copyable, because the session keeps the address of this one object.
    CDsSession(const CDsSession&) = delete;
    CDsSession& operator=(const CDsSession&) = delete;

    // Null is allowed and stops the passing on of callbacks, but Attach then ends with -1 before
    // enrolling.
    void OpenWith(IDSSessionSink* sink) { m_pDsSink = sink; }
    // Gives 0 when already attached, -1 without a session or roster entry, and otherwise the
    // result of Enroll, which is not yet the confirmation.
    int Attach(ISessionClient* session);
    int Detach(int reason);
    int SendData(const CBrenSID& dst, DATA_Priority priority, unsigned flag, unsigned len,
                 unsigned char* data);
    int SetOption(unsigned type, void* value);
    int GetOption(unsigned type, void* value);
    int EncryptData(unsigned char* in, unsigned len, unsigned char* out, unsigned& outLen);
    int DecryptData(unsigned char* in, unsigned len, unsigned char* out, unsigned& outLen);
    int AllocFileHandle(unsigned& file, const CRtString& name, unsigned firstBlock,
                        unsigned blockCount);
    int SendShareData(unsigned file, unsigned block, unsigned len, unsigned char* data, int force);
    int RetrieveShareData(unsigned file, unsigned firstBlock, unsigned blockCount, int privilege,
                          int last);
    int SetFirstShareData(unsigned file, unsigned block);
    int CancelAllShareData(unsigned file);
    int CancelAllRetriveData(unsigned file, int dropCache);

    void OnEnrollConfirm(int result, const CBrenSID& user, const CBrenSID& second,
                         const CBrenSID& third) override;
    void OnDetach(int reason) override;
    void OnRosterUpdate(unsigned count, const CUpdateSessRoster* updates) override;
    void OnUpdateResource(unsigned count, const CUpdateResource* updates) override;
    void OnChannelUpdate(unsigned count, const CUpdateChannel* updates) override;
    void OnUserStatus(const CBrenSID& src, const CBrenSID& user, unsigned oldStatus,
                      unsigned newStatus) override;
    void OnReceiveData(const CBrenSID& src, const CBrenSID& dst, DATA_Priority priority,
                       unsigned flag, unsigned len, unsigned char* data) override;
    void OnQueryUserID(const CBrenSID&, const CBrenSID&) override {}
    void OnSendShareDataConfirm(unsigned file, unsigned block, int result) override;
    void OnRetrieveShareDataConfirm(unsigned file, unsigned block, unsigned len,
                                    unsigned char* data) override;

    // The participant identifier of the last enrol confirmation of any session; tests of a
    // fresh process state set it back.
    static void ResetOldUserID() { oldUserid = CBrenSID(); }

private:
    // Shared by all instances without a lock, which holds only while they stay on one thread.
    static CBrenSID oldUserid;

    // Null before Attach and after either way of detaching, so each use tests it first.
    ISessionClient* m_pSession;  // borrowed
    IDSSessionSink* m_pDsSink;   // borrowed
};

#endif
