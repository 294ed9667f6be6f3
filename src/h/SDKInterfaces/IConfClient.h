#ifndef I_CONF_CLIENT_H
#define I_CONF_CLIENT_H

// The conference client as the application drives it: join with the site's join parameters,
// leave, and the host's commands. The client program calls through the table, so the order
// of the operations is part of the contract.
class IConfClient {
public:
    virtual int JoinConference(const char* aParam, int aLength) = 0;
    virtual int LeaveConference(int aReason) = 0;
    virtual void GetSelfID(unsigned int* aId) = 0;
    virtual void CloseConference() = 0;
    virtual void KickUser(unsigned int aUserId) = 0;
    virtual void UserRole2Host(unsigned int aUserId) = 0;
    virtual void UserRole2Attendee(unsigned int aUserId) = 0;
    virtual void SetUserRole(unsigned int aUserId, unsigned int aOldRole,
                             unsigned int aNewRole) = 0;
    virtual void SetUserPriviledge(unsigned int aUnused, unsigned int aPriviledge) = 0;
    virtual void SetUserName(unsigned int aUserId, char* aName, int aLength) = 0;
    virtual void BeginRecord(bool aStart) = 0;
    virtual void InvitePhones(char* aNumber, int aNumberLength, char* aName,
                              int aNameLength) = 0;
    virtual void CancelInvitePhone(char* aNumber, int aLength) = 0;
    virtual int CallRespose(bool aAccept, int aValue, unsigned long aUserId) = 0;
};

#endif
