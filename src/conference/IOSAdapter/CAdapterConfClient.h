#ifndef CADAPTER_CONF_CLIENT_H
#define CADAPTER_CONF_CLIENT_H

#include "conference/IOSAdapter/CAdapterBase.h"
#include "h/SDKInterfaces/interfaces.h"
#include "util/h/RtMutex.h"

class CRtMessageBlock;
class CRtThread;

// The conference client as the client program reaches it. Any thread may call: on the
// library's main thread each operation runs the component at once; elsewhere it is posted or
// sent there (GetSelfID alone runs on the caller's thread, under the facade's lock).
class CAdapterConfClient final : public IConfClient {
public:
    // Both borrowed; aClient may be null (a missing component).
    CAdapterConfClient(CRtThread* aMainThread, IConfClient* aClient);
    ~CAdapterConfClient();

    // A null aParam with a non-zero length, or a negative length, is refused with
    // RT_ERROR_INVALID_ARG and nothing is posted. Off the main thread the bytes are copied
    // before the post, so the caller may free them at once.
    int JoinConference(const char* aParam, int aLength) override;
    int LeaveConference(int aReason) override;
    void GetSelfID(unsigned int* aId) override;
    void CloseConference() override;
    void KickUser(unsigned int aUserId) override;
    void UserRole2Host(unsigned int aUserId) override;
    void UserRole2Attendee(unsigned int aUserId) override;
    void SetUserRole(unsigned int aUserId, unsigned int aOldRole, unsigned int aNewRole) override;
    void SetUserPriviledge(unsigned int aUnused, unsigned int aPriviledge) override;
    // The sent calls bind the caller's text pointers; the caller waits while they run.
    void SetUserName(unsigned int aUserId, char* aName, int aLength) override;
    void BeginRecord(bool aStart) override;
    void InvitePhones(char* aNumber, int aNumberLength, char* aName, int aNameLength) override;
    void CancelInvitePhone(char* aNumber, int aLength) override;
    void CallRespose(bool aStart, int aSeconds, unsigned long aCallerId) override;

    // The posted join, on the main thread: the copied bytes go to the component.
    virtual int JoinConference_sync(CRtMessageBlock* aParam);

private:
    CAdapterBase m_switch;
    CRtMutexThread m_selfIdMutex;
    IConfClient* m_pClient;

    CAdapterConfClient(const CAdapterConfClient&) = delete;
    CAdapterConfClient& operator=(const CAdapterConfClient&) = delete;
};

#endif
