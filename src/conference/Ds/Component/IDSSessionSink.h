/*
 * Lets CDsSession report to its component without knowing the concrete class. After a successful
 * enrolment the calls come in a fixed order: SetDsChanTopServer, DsEnrolled with 1, then
 * OnEnrollConfirm.
 */
#ifndef IDS_SESSION_SINK_H
#define IDS_SESSION_SINK_H

#include "Common/BrenSessionCommon/BrenSessionTypes.h"
#include "Common/BrenSessionCommon/CBrenSID.h"

class CBrenRosterInfo;
class CUpdateChannel;

// What the document-sharing session tells its component. Library's main thread; pointers and
// bytes are valid during the call only.
class IDSSessionSink {
public:
    // Asked during Attach; null stops the enrolment with -1.
    virtual CBrenRosterInfo* GetRosterInfo() = 0;
    virtual void OnDetachNotify(int reason) = 0;
    virtual void DsEnrolled(int flag) = 0;
    virtual int DsEnrolled() = 0;
    virtual void SetDsChanTopServer(unsigned id) = 0;
    virtual void OnEnrollConfirm(int result) = 0;
    virtual int SetDefChannel(unsigned count, const CUpdateChannel* list) = 0;
    virtual int OnReceiveData(const CBrenSID& src, const CBrenSID& dst, DATA_Priority priority,
                              unsigned flag, unsigned len, unsigned char* data) = 0;
    virtual void OnRetrieveShareDataConfirm(unsigned file, unsigned block, unsigned len,
                                            unsigned char* data) = 0;

protected:
    // Protected, so the session cannot delete its sink through this interface.
    virtual ~IDSSessionSink() {}
};

#endif
