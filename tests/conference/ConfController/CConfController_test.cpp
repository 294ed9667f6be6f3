/*
 * Checks how the controller builds, connects and destroys its eight components. The fixture keeps
 * an initialised controller behind its component wrapper; tests that need the node list make a
 * second CConfController directly and exit it themselves. Initialising fills a set of typed
 * pointers and a list of 16 slots indexed by component type, and reports to the sink. The
 * destruction order cannot be seen from outside, so it is read from the log lines captured during
 * a call.
 */
#include "conference/ConfController/CConfController.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "conference/AS/IASComponent.h"
#include "conference/Audio_mac/IAudioComponent.h"
#include "conference/Chat/IChatComponent.h"
#include "conference/ConfClient/IConfClientComponent.h"
#include "conference/ConfController/IConfControllerComponent.h"
#include "conference/ConfData/IConfDataComponent.h"
#include "conference/Ds/IDSComponent.h"
#include "conference/FT/IFTComponent.h"
#include "conference/Video/IVideoComponent.h"
#include "support/LogCapture.h"
#include "support/RecordingSessionClient.h"

namespace {

// Turns the differently typed members into plain addresses so that one loop can test them. The
// addresses serve for null checks only, since a component's base part may lie elsewhere in the
// object.
std::vector<void*> Pointers(const tagComponentSet& aSet) {
    return {aSet.m_pConfClient, aSet.m_pChat, aSet.m_pVideo, aSet.m_pAudio,
            aSet.m_pConfData,   aSet.m_pDS,   aSet.m_pAS,    aSet.m_pFT};
}

bool AllNull(const tagComponentSet& aSet) {
    for (void* pointer : Pointers(aSet))
        if (pointer) return false;
    return true;
}

// The positions of the texts in the log, in the order given; npos where one is missing.
std::vector<size_t> Positions(const std::string& aLog, const std::vector<std::string>& aTexts) {
    // Each position is that of the first match, so a line logged twice counts where it first
    // appears.
    std::vector<size_t> at;
    for (const std::string& text : aTexts) at.push_back(aLog.find(text));
    return at;
}

struct RecordingControllerSink : IConfControllerSink {
    void OnConfInit(int aValue) override { values.push_back(aValue); }
    std::vector<int> values;
};

// The sequence is part of the test: each line must appear in the log after the one before it. The
// last entry also stands for a completed teardown.
const std::vector<std::string> kDestroyLines = {
    "DestroyAllComponents IConfClientComponent::DestoryInstance end",
    "DestroyAllComponents IChatComponent::DestoryInstance end",
    "DestroyAllComponents IConfDataComponent::DestoryInstance end",
    "DestroyAllComponents IDSComponent::DestoryInstance end",
    "DestroyAllComponents IASComponent::DestoryInstance end",
    "DestroyAllComponents IVideoComponent::DestoryInstance end",
    "DestroyAllComponents IAudioComponent::DestoryInstance end",
    "DestroyAllComponents IFTComponent::DestoryInstance end",
};

class ConfControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        IConfControllerComponent::CreateInstance(&wrapper);
        // Set before ConfInit, because initialising reports to the sink and the tests expect that
        // first value.
        wrapper->SetSink(&sink);
        ASSERT_EQ(0, wrapper->ConfInit(nullptr, 0));
        // Kept by address: after a second ConfInit the tests read the new components through this
        // same pointer.
        set = wrapper->GetComponentSet();
    }
    void TearDown() override {
        // Also runs after a test that has already exited the controller, so a repeated exit has to
        // be harmless.
        wrapper->ConfExit(nullptr, 0);
        IConfControllerComponent::DestoryInstance(&wrapper);
    }

    RecordingControllerSink sink;
    IConfControllerComponent* wrapper = nullptr;
    tagComponentSet* set = nullptr;
};

TEST_F(ConfControllerTest, InitMakesTheEightComponentsAndTellsTheSink) {
    for (void* pointer : Pointers(*set)) EXPECT_NE(nullptr, pointer);
    EXPECT_EQ(std::vector<int>{4564}, sink.values);

    CConfController controller;
    controller.ConfInit(nullptr, 0);
    tagComponetNode** list = controller.GetComponentList();
    ASSERT_NE(nullptr, list);
    const tagComponentSet& own = *controller.GetComponentSet();
    // Each node carries the component's own base part, which is not always its start.
    IComponentBase* const expected[16] = {nullptr,
                                          static_cast<IComponentBase*>(own.m_pConfClient),
                                          own.m_pAS,
                                          own.m_pDS,
                                          static_cast<IComponentBaseEx*>(own.m_pChat),
                                          nullptr,
                                          nullptr,
                                          own.m_pFT,
                                          own.m_pVideo,
                                          own.m_pAudio,
                                          nullptr,
                                          nullptr,
                                          nullptr,
                                          nullptr,
                                          static_cast<IComponentBase*>(own.m_pConfData),
                                          nullptr};
    // Slots 1, 2, 3, 4, 7, 8, 9 and 14 are filled, eight in all; the others must stay null. The
    // slot number, the node's m_nType and the component's own answer have to agree.
    for (int slot = 0; slot < 16; ++slot) {
        if (!expected[slot]) {
            EXPECT_EQ(nullptr, list[slot]) << slot;
            continue;
        }
        // Fatal on purpose, since the checks below follow the pointer.
        ASSERT_NE(nullptr, list[slot]) << slot;
        EXPECT_EQ(slot, list[slot]->m_nType) << slot;
        EXPECT_EQ(expected[slot], list[slot]->m_pComponent) << slot;
        EXPECT_EQ(slot, list[slot]->m_pComponent->GetComponentType()) << slot;
    }
    // The chat's base part does not sit at the start of the object. Taking m_pChat as an untyped
    // address and reading it as IComponentBase would therefore give a wrong pointer; the
    // conversion must go through the types.
    EXPECT_NE(static_cast<void*>(own.m_pChat), static_cast<void*>(list[4]->m_pComponent));

    // A type outside the table, or one already made, makes nothing more.
    for (int type : {-1, 0, 5, 6, 12, 15, 16, 17, 4}) controller.CreateComponent(type);
    for (int slot = 0; slot < 16; ++slot)
        EXPECT_EQ(expected[slot] != nullptr, list[slot] != nullptr) << slot;
    // Asking for type 4 again kept the first chat instead of replacing it.
    EXPECT_EQ(expected[4], list[4]->m_pComponent);
    controller.ConfExit(nullptr, 0);
}

TEST_F(ConfControllerTest, SessionForSlotFourReachesTheChatWhichReadsTheStore) {
    CConfController controller;
    controller.ConfInit(nullptr, 0);
    const tagComponentSet& own = *controller.GetComponentSet();
    RecordingSessionClient session;
    IComponentBaseEx* chat =
        dynamic_cast<IComponentBaseEx*>(controller.GetComponentList()[4]->m_pComponent);
    ASSERT_NE(nullptr, chat);
    ASSERT_EQ(0, chat->Attach(&session));
    // Fatal, because the next line reads the first entry. Attaching must enrol once, not once per
    // component.
    ASSERT_EQ(1u, session.enrolments.size());
    EXPECT_EQ(17u, session.enrolments[0].flag);

    // The chat was handed the store: the roster's name wins over the PDU's.
    const CBrenSID source(CBrenSID::IType(2), 5, 30, 1, 0);
    // The length 2 keeps the zero byte, which belongs to the UTF-16 form of the letter.
    const std::string real("R\0", 2);
    // Stored under the same identifier that the PDU is delivered with below; otherwise the chat
    // could not find this name.
    own.m_pConfData->UpdateCBrenRosterInfo(CBrenRosterInfo(source, CCmUserID(1, 1), real, 0, 0, ""),
                                           UPDATE_ROSTER_ADD);
    struct Sink : IChatSink {
        int OnReceiveData(unsigned int, const char* aSender, int aLength, const char*, int,
                           bool) override {
            sender.assign(aSender, aLength);
            return 0;
        }
        void OnReceivePermission(int) override {}
        std::string sender;
    } chatSink;
    own.m_pChat->SetSink(&chatSink);
    // The length is given because the bytes contain zeros: built from the literal alone, the
    // string would stop at the third byte and hold 2 bytes instead of 10.
    std::string pdu("\x01\x02\x00X\x00\x00\x00\x00\x00\x00", 10);
    session.sink->OnReceiveData(source, CBrenSID(), DP_NORMAL, 2, 10,
                                reinterpret_cast<unsigned char*>(&pdu[0]));
    EXPECT_EQ(real, chatSink.sender);

    IConfData* store = own.m_pConfData;
    // The data-sharing and audio components must hold the very store that the set exposes, not one
    // of their own.
    EXPECT_EQ(store, own.m_pDS->GetConfData());
    EXPECT_EQ(store, own.m_pAudio->GetConfData());
    // The session is declared after the controller and so is destroyed first. Exiting here makes
    // the chat let go of it in time, which the reference count of 0 confirms.
    controller.ConfExit(nullptr, 0);
    EXPECT_EQ(0u, session.references);
}

TEST_F(ConfControllerTest, ExitDestroysInOrderOnceAndInitStartsAfresh) {
    // Puts one user into the store, so that the empty document after the second ConfInit proves
    // that nothing was carried over.
    set->m_pConfData->UpdateCBrenRosterInfo(
        CBrenRosterInfo(CBrenSID(0x02500100u), CCmUserID(), "x", 0, 0, ""), UPDATE_ROSTER_ADD);
    {
        // Each capture lives in its own block, so the lines of one step cannot satisfy the checks
        // of the next.
        LogCapture log;
        // Initialising again without an exit must first destroy the existing components.
        ASSERT_EQ(0, wrapper->ConfInit(nullptr, 0));
        std::vector<size_t> at = Positions(log.Info(), kDestroyLines);
        for (size_t i = 0; i < at.size(); ++i) {
            // Checked before the order, because npos is the largest size_t and a missing line
            // would otherwise pass as coming later.
            ASSERT_NE(std::string::npos, at[i]) << kDestroyLines[i];
            if (i) {
                EXPECT_LT(at[i - 1], at[i]) << kDestroyLines[i];
            }
        }
    }
    EXPECT_NE(nullptr, std::strstr(set->m_pConfData->GetUserInfoXml(), "<userInfo />"));
    // One value for the fixture's init and one for this test's.
    EXPECT_EQ((std::vector<int>{4564, 4564}), sink.values);
    {
        LogCapture log;
        EXPECT_EQ(0, wrapper->ConfExit(nullptr, 0));
        EXPECT_TRUE(AllNull(*wrapper->GetComponentSet()));
        EXPECT_TRUE(log.InfoHas(kDestroyLines.back()));
    }
    {
        LogCapture log;
        // The second exit still returns 0 but finds nothing to destroy, so no teardown line may be
        // logged.
        EXPECT_EQ(0, wrapper->ConfExit(nullptr, 0));
        EXPECT_TRUE(AllNull(*wrapper->GetComponentSet()));
        EXPECT_FALSE(log.InfoHas("DestroyAllComponents"));
    }
}

class ControllerlessWrapper : public IConfControllerComponent {
public:
    ControllerlessWrapper() : IConfControllerComponent(nullptr) {}
};

TEST(ConfControllerComponent, WithoutAControllerTheSetIsOneAllNullSet) {
    ControllerlessWrapper first, second;
    EXPECT_EQ(0, first.ConfInit(nullptr, 0));
    tagComponentSet* set = first.GetComponentSet();
    EXPECT_EQ(set, first.GetComponentSet());
    // Two separate wrappers hand out the same address, so the empty set is shared; anything
    // written into it would be seen through both.
    EXPECT_EQ(set, second.GetComponentSet());
    EXPECT_TRUE(AllNull(*set));
    EXPECT_EQ(0, first.ConfExit(nullptr, 0));
    IConfControllerComponent::Sinks sinks;
    // Setting sinks without a controller must leave the shared set untouched.
    first.SetSinks(&sinks);
    EXPECT_TRUE(AllNull(*set));
}

}  // namespace
