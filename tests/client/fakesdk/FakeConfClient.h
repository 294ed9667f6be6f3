#ifndef FAKE_CONF_CLIENT_H
#define FAKE_CONF_CLIENT_H

#include <atomic>

#include "h/SDKInterfaces/interfaces.h"

// A conference client that writes a scripted local id and records, through FakeSdk::Record,
// the calls the client makes ("CallRespose(true,12,7)"). Any thread.
class FakeConfClient : public IConfClient {
public:
    // Takes effect from the next GetSelfID on; an id the client has already fetched does not
    // change.
    void SetSelfId(unsigned int id) { m_selfId = id; }

    int JoinConference(const char* param, int length) override;
    int LeaveConference(int reason) override;
    void GetSelfID(unsigned int* id) override;
    void CloseConference() override;
    void KickUser(unsigned int userId) override;
    void UserRole2Host(unsigned int userId) override;
    void UserRole2Attendee(unsigned int userId) override;
    void SetUserRole(unsigned int userId, unsigned int oldRole, unsigned int newRole) override;
    void SetUserPriviledge(unsigned int unused, unsigned int priviledge) override;
    void SetUserName(unsigned int userId, char* name, int length) override;
    void BeginRecord(bool start) override;
    void InvitePhones(char* number, int numberLength, char* name, int nameLength) override;
    void CancelInvitePhone(char* number, int length) override;
    void CallRespose(bool start, int seconds, unsigned long callerId) override;

private:
    // Atomic so that a test can change the id while another thread is in GetSelfID, without a
    // lock. It reads 0 until SetSelfId is called.
    std::atomic<unsigned int> m_selfId{0};
};

#endif
