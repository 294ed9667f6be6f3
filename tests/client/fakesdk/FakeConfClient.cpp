/*
 * Turns the client's conference calls into text entries such as "KickUser(7)" through
 * FakeSdk::Record, so that a test can compare what was called and with which numbers. Text
 * arguments are never read; at most their length is recorded. Nothing here changes any conference
 * state or calls back, and the two methods that return a result report 0.
 */
#include "client/fakesdk/FakeConfClient.h"

#include <string>

#include "client/fakesdk/FakeSdk.h"

namespace {

// Spells the flag out, since std::to_string would turn a bool into "1" or "0".
std::string Flag(bool value) { return value ? "true" : "false"; }

}  // namespace

int FakeConfClient::JoinConference(const char*, int length) {
    FakeSdk::Record("JoinConference(" + std::to_string(length) + ")");
    return 0;
}

int FakeConfClient::LeaveConference(int reason) {
    FakeSdk::Record("LeaveConference(" + std::to_string(reason) + ")");
    return 0;
}

void FakeConfClient::GetSelfID(unsigned int* id) {
    // The one call that leaves no record. A null pointer is ignored, otherwise the id last given
    // to SetSelfId is written.
    if (id) *id = m_selfId;
}

void FakeConfClient::CloseConference() { FakeSdk::Record("CloseConference()"); }

void FakeConfClient::KickUser(unsigned int userId) {
    FakeSdk::Record("KickUser(" + std::to_string(userId) + ")");
}

void FakeConfClient::UserRole2Host(unsigned int userId) {
    FakeSdk::Record("UserRole2Host(" + std::to_string(userId) + ")");
}

void FakeConfClient::UserRole2Attendee(unsigned int userId) {
    FakeSdk::Record("UserRole2Attendee(" + std::to_string(userId) + ")");
}

void FakeConfClient::SetUserRole(unsigned int userId, unsigned int oldRole, unsigned int newRole) {
    FakeSdk::Record("SetUserRole(" + std::to_string(userId) + "," + std::to_string(oldRole) + "," +
                    std::to_string(newRole) + ")");
}

void FakeConfClient::SetUserPriviledge(unsigned int, unsigned int priviledge) {
    // Only the second argument is recorded, so the entry does not tell which user was meant.
    FakeSdk::Record("SetUserPriviledge(" + std::to_string(priviledge) + ")");
}

void FakeConfClient::SetUserName(unsigned int userId, char*, int length) {
    // The entry holds the id and the length: user 7 with a 3-byte name gives "SetUserName(7,3)".
    FakeSdk::Record("SetUserName(" + std::to_string(userId) + "," + std::to_string(length) + ")");
}

void FakeConfClient::BeginRecord(bool start) {
    FakeSdk::Record("BeginRecord(" + Flag(start) + ")");
}

void FakeConfClient::InvitePhones(char*, int numberLength, char*, int nameLength) {
    // Both lengths are recorded, the number's first and the name's second.
    FakeSdk::Record("InvitePhones(" + std::to_string(numberLength) + "," +
                    std::to_string(nameLength) + ")");
}

void FakeConfClient::CancelInvitePhone(char*, int length) {
    FakeSdk::Record("CancelInvitePhone(" + std::to_string(length) + ")");
}

void FakeConfClient::CallRespose(bool start, int seconds, unsigned long callerId) {
    FakeSdk::Record("CallRespose(" + Flag(start) + "," + std::to_string(seconds) + "," +
                    std::to_string(callerId) + ")");
}
