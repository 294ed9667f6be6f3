#ifndef SHARE_DATA_FIXTURE_H
#define SHARE_DATA_FIXTURE_H

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Common/BrenSessionCommon/CBrenSvrSessionCreateIndicatePdu.h"
#include "support/ConferenceHarness.h"
#include "support/FakeSDService.h"
#include "util/confcli/IShareDataSink.h"

// Shared-data sessions on a test conference: the component's share sink, and the steps that
// announce a session and enrol it through the conference's shared-data group.
namespace sdtest {

// One confirmation as the component saw it; `data` is "<null>" for a null pointer.
struct Confirm {
    explicit Confirm(std::string aWhat) : what(std::move(aWhat)) {}

    std::string what;  // "Share(file,block,result)" or "Retrieve(file,block,length)"
    std::string data;
    const unsigned char* pointer = nullptr;
    bool insideCall = false;
};

// Records every confirmation and whether it came while the test marked itself inside a call.
class RecordingShareSink : public IShareDataSink {
public:
    void OnSendShareDataConfirm(unsigned int aFile, unsigned int aBlock, int aResult) override {
        Add(Confirm("Share(" + std::to_string(aFile) + "," + std::to_string(aBlock) + "," +
                    std::to_string(aResult) + ")"));
    }
    void OnRetrieveShareDataConfirm(unsigned int aFile, unsigned int aBlock, unsigned int aLength,
                                    unsigned char* aData) override {
        Confirm confirm("Retrieve(" + std::to_string(aFile) + "," + std::to_string(aBlock) + "," +
                        std::to_string(aLength) + ")");
        confirm.data = aData ? std::string(reinterpret_cast<char*>(aData), aLength) : "<null>";
        confirm.pointer = aData;
        Add(confirm);
    }

    std::vector<Confirm> Confirms() {
        std::lock_guard<std::mutex> lock(mutex);
        return confirms;
    }
    std::vector<std::string> Whats() {
        std::vector<std::string> whats;
        for (const Confirm& c : Confirms()) whats.push_back(c.what);
        return whats;
    }

    bool insideCall = false;  // set by the test on the conference's thread

private:
    void Add(Confirm aConfirm) {
        aConfirm.insideCall = insideCall;
        std::lock_guard<std::mutex> lock(mutex);
        confirms.push_back(aConfirm);
    }

    std::mutex mutex;
    std::vector<Confirm> confirms;
};

// The session of aKey, announced by another participant.
inline ISessionClient* Announce(ConferenceHarness& aH, const CSessionKey& aKey) {
    aH.Deliver(TestConfServerPdu::Encode(CBrenSvrSessionCreateIndicatePdu(
        ConferenceHarness::Server(), ConferenceHarness::Node(), ConferenceHarness::TopServer(),
        ConferenceHarness::Node(11), aKey, "", CBrenSID(), CBrenSID(), CBrenSID())));
    std::vector<ISessionClient*> sessions = aH.sink.Sessions();
    return sessions.empty() ? nullptr : sessions.back();
}

// Opens the session with both sinks and asks it to enrol; the group answers as scripted.
inline void AskToEnroll(ConferenceHarness& aH, ISessionClient* aSession, ISessionClientSink* aSink,
                        IShareDataSink* aShareSink) {
    aH.Run([&] {
        aSession->OpenWith(aSink);
        aSession->OpenWithShareSink(aShareSink);
        aSession->Enroll(0, nullptr, CSessRosterInfo(CBrenSID(), 0, "me"), 0);
    });
}

inline void AnswerEnroll(ConferenceHarness& aH, const CSessionKey& aKey, const CBrenSID& aUser) {
    aH.Deliver(TestConfServerPdu::BuildSessionEnrollResponse(
        ConferenceHarness::Server(), ConferenceHarness::Node(), aKey, aUser, 0));
}

// The group of the harness's conference.
inline FakeSDService::Group* GroupOf(FakeSDService& aService, ConferenceHarness& aH) {
    CRtString id = aH.Get<CRtString>([&] { return aH.conf->GetConfID(); });
    for (FakeSDService::Group* group : aService.groups)
        if (group->id == id) return group;
    return nullptr;
}

}  // namespace sdtest

#endif
