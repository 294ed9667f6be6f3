/*
 * Checks that the component wrapper passes calls on to the client it owns, and what it answers
 * once that client is gone. RecordingClient and TestWrapper write into one trace owned by the
 * test, so the order of lines shows both forwarding and teardown. CallEverything drives the
 * wrapper in two tests, with and without a client, so their result vectors can be compared place
 * by place. The last test goes through CreateInstance and a real client instead. The trace must
 * outlive the wrapper, because both destructors still write to it.
 */
#include <gtest/gtest.h>

#include "conference/ConfClient/CConfClient.h"
#include "conference/ConfClient/IConfClientComponent.h"
#include "support/ConfClientDoubles.h"

namespace {

using confclienttest::Lines;

// A client that only writes down what reached it.
class RecordingClient : public CConfClient {
public:
    explicit RecordingClient(Lines& aTrace) : m_trace(aTrace) {}
    ~RecordingClient() override { m_trace.push_back("~client"); }

    // The fixed answers 11 and 12 differ from each other and from 0, so a result shows that the
    // wrapper returned this very call's answer.
    int JoinConference(const char* aParam, int aLength) override {
        return Add("JoinConference " + std::string(aParam) + " " + std::to_string(aLength), 11);
    }
    int LeaveConference(int aReason) override {
        return Add("LeaveConference " + std::to_string(aReason), 12);
    }
    // Writes 77 over the 5 that CallEverything puts there beforehand; a 5 in the results means
    // that no client was reached.
    void GetSelfID(unsigned int* aId) override {
        Add("GetSelfID");
        *aId = 77;
    }
    void CloseConference() override { Add("CloseConference"); }
    void KickUser(unsigned int aId) override { Add("KickUser " + std::to_string(aId)); }
    void UserRole2Host(unsigned int aId) override { Add("UserRole2Host " + std::to_string(aId)); }
    void UserRole2Attendee(unsigned int aId) override {
        Add("UserRole2Attendee " + std::to_string(aId));
    }
    void SetUserRole(unsigned int aId, unsigned int aOld, unsigned int aNew) override {
        Add("SetUserRole " + std::to_string(aId) + " " + std::to_string(aOld) + " " +
            std::to_string(aNew));
    }
    // Both arguments are recorded, so a wrapper that dropped or swapped them would show up in the
    // trace.
    void SetUserPriviledge(unsigned int aUnused, unsigned int aPri) override {
        Add("SetUserPriviledge " + std::to_string(aUnused) + " " + std::to_string(aPri));
    }
    // The text is built from pointer and length, so a wrong length from the wrapper would change
    // the recorded name.
    void SetUserName(unsigned int aId, char* aName, int aLength) override {
        Add("SetUserName " + std::to_string(aId) + " " + std::string(aName, aLength));
    }
    void BeginRecord(bool aStart) override { Add("BeginRecord " + std::to_string(aStart)); }
    void InvitePhones(char* aNumber, int aNumberLength, char* aName, int aNameLength) override {
        Add("InvitePhones " + std::string(aNumber, aNumberLength) + " " +
            std::string(aName, aNameLength));
    }
    void CancelInvitePhone(char* aNumber, int aLength) override {
        Add("CancelInvitePhone " + std::string(aNumber, aLength));
    }
    void CallRespose(bool aAccept, int aValue, unsigned long aId) override {
        Add("CallRespose " + std::to_string(aAccept) + " " + std::to_string(aValue) + " " +
            std::to_string(aId));
    }
    // Records the call and still runs the base version, because the GetSink that follows must hand
    // back the same pointer.
    void SetSink(IConfClientSink* aSink) override {
        Add("SetSink");
        CConfClient::SetSink(aSink);
    }
    IConfClientSink* GetSink() override {
        Add("GetSink");
        return CConfClient::GetSink();
    }
    void SetComponents(tagComponetNode**, int aCount) override {
        Add("SetComponents " + std::to_string(aCount));
    }
    void SetConfdata(IConfData*) override { Add("SetConfdata"); }

private:
    int Add(const std::string& aLine, int aResult = 0) {
        m_trace.push_back(aLine);
        return aResult;
    }
    Lines& m_trace;
};

class TestWrapper : public IConfClientComponent {
public:
    // The base gets the client before m_trace is initialised, which is why the client is built
    // from the parameter and not from the member.
    TestWrapper(Lines& aTrace) : IConfClientComponent(new RecordingClient(aTrace)), m_trace(aTrace) {}
    // A derived destructor body runs before the base destructor. If the client were deleted only
    // in the base destructor, "~client" would come after "~wrapper".
    ~TestWrapper() override { m_trace.push_back("~wrapper"); }
    // The line is written before the base deletes the client, so "DestroyComponent" comes ahead of
    // "~client" in the trace.
    void DestroyComponent() override {
        m_trace.push_back("DestroyComponent");
        IConfClientComponent::DestroyComponent();
    }

private:
    Lines& m_trace;
};

// Every call once; the results of those that answer, in order.
std::vector<long> CallEverything(IConfClientComponent& aWrapper, confclienttest::RecordingSink& aSink) {
    // Writable arrays, because SetUserName, InvitePhones and CancelInvitePhone take char* and not
    // const char*.
    char name[] = "Bo";
    char number[] = "5550100";
    unsigned self = 5;
    std::vector<long> results;
    results.push_back(aWrapper.JoinConference("<x/>", 4));
    results.push_back(aWrapper.LeaveConference(1));
    aWrapper.GetSelfID(&self);
    results.push_back(self);
    aWrapper.CloseConference();
    aWrapper.KickUser(1);
    aWrapper.UserRole2Host(2);
    aWrapper.UserRole2Attendee(3);
    aWrapper.SetUserRole(4, 5, 6);
    aWrapper.SetUserPriviledge(7, 8);
    aWrapper.SetUserName(9, name, 2);
    aWrapper.BeginRecord(true);
    aWrapper.InvitePhones(number, 7, name, 2);
    aWrapper.CancelInvitePhone(number, 7);
    aWrapper.CallRespose(true, 60, 10);
    aWrapper.SetSink(&aSink);
    // The comparison is stored as 1 or 0: 1 when the sink set one line earlier comes back, 0 when
    // there is no client to keep it.
    results.push_back(aWrapper.GetSink() == &aSink);
    aWrapper.SetComponents(nullptr, 16);
    aWrapper.SetConfdata(nullptr);
    // Answered by the wrapper itself: the result is 1 with and without a client, and no trace line
    // is expected for it.
    results.push_back(aWrapper.GetComponentType());
    return results;
}

TEST(IConfClientComponent, ForwardsEveryCallUnchanged) {
    Lines trace;
    confclienttest::RecordingSink sink;
    IConfClientComponent* wrapper = new TestWrapper(trace);
    // In order: join, leave, the identifier written by GetSelfID, whether the sink matched, and
    // the type. This check has to come before the next one, since its call fills the trace.
    EXPECT_EQ((std::vector<long>{11, 12, 77, 1, 1}), CallEverything(*wrapper, sink));
    EXPECT_EQ((Lines{"JoinConference <x/> 4", "LeaveConference 1", "GetSelfID", "CloseConference",
                     "KickUser 1", "UserRole2Host 2", "UserRole2Attendee 3", "SetUserRole 4 5 6",
                     "SetUserPriviledge 7 8", "SetUserName 9 Bo", "BeginRecord 1",
                     "InvitePhones 5550100 Bo", "CancelInvitePhone 5550100", "CallRespose 1 60 10",
                     "SetSink", "GetSink", "SetComponents 16", "SetConfdata"}),
              trace);
    IConfClientComponent::DestoryInstance(&wrapper);
}

TEST(IConfClientComponent, AnswersWithoutAClientAfterDestroyComponent) {
    Lines trace;
    confclienttest::RecordingSink sink;
    IConfClientComponent* wrapper = new TestWrapper(trace);
    wrapper->DestroyComponent();
    // Drops the lines that the teardown itself wrote, so an empty trace afterwards means that none
    // of the calls reached a client.
    trace.clear();
    // Without a client the answers fall back to 0, and GetSelfID leaves the caller's variable at
    // 5.
    EXPECT_EQ((std::vector<long>{0, 0, 5, 0, 1}), CallEverything(*wrapper, sink));
    EXPECT_TRUE(trace.empty());
    // DestoryInstance calls DestroyComponent again here, so that method has to tolerate a client
    // that is already gone.
    IConfClientComponent::DestoryInstance(&wrapper);
}

TEST(IConfClientComponent, DestoryInstanceDestroysTheClientFirst) {
    Lines trace;
    IConfClientComponent* wrapper = new TestWrapper(trace);
    // The return value is the address passed in, not the object; the caller's pointer behind it is
    // set to null.
    EXPECT_EQ(&wrapper, IConfClientComponent::DestoryInstance(&wrapper));
    EXPECT_EQ(nullptr, wrapper);
    EXPECT_EQ((Lines{"DestroyComponent", "~client", "~wrapper"}), trace);
    IConfClientComponent* none = nullptr;
    IConfClientComponent::DestoryInstance(&none);
}

TEST(IConfClientComponent, CreateInstanceHandsOutAWorkingClient) {
    IConfClientComponent* made = nullptr;
    IConfClientComponent* returned = IConfClientComponent::CreateInstance(&made);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(made, returned);
    EXPECT_EQ(1, made->GetComponentType());
    confclienttest::RecordingSink sink;
    made->SetSink(&sink);
    EXPECT_EQ(&sink, made->GetSink());
    // The return value is 0 although the text cannot be joined with. The failure arrives only
    // through the sink, as -5, so the sink has to be set before joining.
    EXPECT_EQ(0, made->JoinConference("not xml", 7));
    EXPECT_EQ(Lines{"OnJoinConference -5"}, sink.calls);
    IConfClientComponent::DestoryInstance(&made);
}

}  // namespace
