/*
 * Stands in for a session and keeps what is passed to it in public fields that a test reads
 * directly, with no lock. Enrolling and sending answer with results the test can set beforehand;
 * options are stored and read back. The remaining session calls return 0 and leave no trace.
 */
#ifndef RECORDING_SESSION_CLIENT_H
#define RECORDING_SESSION_CLIENT_H

#include <map>
#include <string>
#include <vector>

#include "util/confcli/ISessionClient.h"

// A component's session that records what the component asks of it: the sink it opened
// with, its enrolments, the data it sent and the options it set. Counts its references so
// that a test sees the component let go. One thread.
class RecordingSessionClient : public ISessionClient {
public:
    // Holds the number of resources, not the resources themselves; the id is the user id from the
    // roster info.
    struct Enrolment {
        unsigned int resources;
        CBrenSID id;
        unsigned int flag;
    };
    struct Sent {
        CBrenSID destination;
        DATA_Priority priority;
        unsigned int flag;
        std::string bytes;
    };

    // Only counts and never deletes, so the object's lifetime stays with whoever made it. The
    // count starts at 0: one add and one release bring it back to 0 with the object still there.
    uint32_t AddReference() override { return ++references; }
    uint32_t ReleaseReference() override { return --references; }

    // Keeps the bare pointer without owning it; a later open replaces it.
    int OpenWith(ISessionClientSink* aSink) override {
        sink = aSink;
        return 0;
    }
    int Enroll(unsigned int aNumberResource, const CBrenResource*, const CSessRosterInfo& aInfo,
               unsigned int aEnrollFlag) override {
        enrolments.push_back({aNumberResource, aInfo.GetUserId(), aEnrollFlag});
        return enrollResult;
    }
    int Detach(int) override { return 0; }
    int UpdateResource(unsigned int, CUpdateResource*) override { return 0; }
    int UpdateChannel(unsigned int, const CUpdateChannel*) override { return 0; }
    int UpdateRoster(const CSessRosterInfo&) override { return 0; }
    int SetUseStatus(unsigned int, unsigned int, const CBrenSID&, const CBrenSID&) override {
        return 0;
    }
    // Records before answering, so a send that gets a failing sendResult is in the list too. The
    // bytes are copied by length, zero bytes included, and the caller may reuse its buffer.
    int SendData(const CBrenSID& aDestID, DATA_Priority aPriority, unsigned int aDataFlag,
                 unsigned int aLength, unsigned char* aData) override {
        sent.push_back({aDestID, aPriority, aDataFlag,
                        std::string(reinterpret_cast<const char*>(aData), aLength)});
        return sendResult;
    }
    int SetOption(unsigned int aOptType, void* aValue) override {
        // Reads every option as an int, so aValue must point to one; setting a type again
        // overwrites its value.
        options[aOptType] = *static_cast<int*>(aValue);
        return 0;
    }
    int GetOption(unsigned int aOptType, void* aValue) override {
        // Uses find because operator[] would add an entry for an option that was only asked about.
        // An option never set reads as 0, also with result 0.
        auto it = options.find(aOptType);
        *static_cast<int*>(aValue) = it == options.end() ? 0 : it->second;
        return 0;
    }
    // Leaves the output buffer and its length as the caller had them.
    int EncryptData(unsigned char*, unsigned int, unsigned char*, unsigned int&) override {
        return 0;
    }
    int DecryptData(unsigned char*, unsigned int, unsigned char*, unsigned int&) override {
        return 0;
    }
    int QueryUserID(const CBrenSID&) override { return 0; }

    int OpenWithShareSink(IShareDataSink*) override { return 0; }
    int AllocFileHandle(unsigned int&, const CRtString&, unsigned int, unsigned int) override {
        return 0;
    }
    int SendShareData(unsigned int, unsigned int, unsigned int, unsigned char*, int) override {
        return 0;
    }
    int ResendShareData(unsigned int, unsigned int) override { return 0; }
    int SetFirstShareData(unsigned int, unsigned int) override { return 0; }
    int CancelShareData(unsigned int, unsigned int, unsigned int) override { return 0; }
    int CancelAllShareData(unsigned int) override { return 0; }
    int RetrieveShareData(unsigned int, unsigned int, unsigned int, RetrivePriviledge,
                          int) override {
        return 0;
    }
    int CancelRetriveData(unsigned int, unsigned int, unsigned int, int) override { return 0; }
    int CancelAllRetriveData(unsigned int, int) override { return 0; }

    ISessionClientSink* sink = nullptr;
    std::vector<Enrolment> enrolments;
    std::vector<Sent> sent;
    std::map<unsigned int, int> options;
    int enrollResult = 0;
    int sendResult = 0;
    uint32_t references = 0;
};

#endif
