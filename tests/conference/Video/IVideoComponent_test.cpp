// The video component as the controller and the application hold it: one manager behind it,
// reached by either side.
#include "conference/Video/IVideoComponent.h"

#include <gtest/gtest.h>

#include "conference/Video/CVideoManager.h"
#include "support/VideoManagerFixture.h"

namespace {

using namespace videotest;

TEST(IVideoComponent, BothSidesReachTheOneManagerAndDestroyingClearsThePointer) {
    IVideoComponent* component = nullptr;
    ASSERT_EQ(component, nullptr);
    // The new component comes back twice, through the pointer and as the return value, and both
    // must be the same object.
    IVideoComponent* made = IVideoComponent::CreateInstance(&component);
    ASSERT_NE(nullptr, component);
    EXPECT_EQ(made, component);
    EXPECT_EQ(8, component->GetComponentType());

    RecordingVideoSession session;
    RecordingVideoSink sink;
    CBrenRosterInfo me;
    // The own id has to be in place before Attach, which enrols at once with the id set here.
    me.SetUserId(CBrenSID(kOwn));
    component->SetUserInfo(me);
    component->SetSink(&sink);
    EXPECT_EQ(&sink, component->GetSink());
    component->SetSecurity(true);
    ASSERT_EQ(0, component->Attach(&session));
    ASSERT_EQ(1u, session.enrolments.size());
    EXPECT_EQ(kOwn, session.enrolments[0].id.GetBuffer());
    // The test plays the server's part by hand: it confirms the enrolment and then announces a
    // channel of kOther, so there is a remote channel to open.
    session.sink->OnEnrollConfirm(0, CBrenSID(kOwn), CBrenSID(kServer), CBrenSID(kServer));
    CUpdateChannel add(CBrenChannel(CBrenSID(kChannel), CBrenSID(kOther), 5, "cam", 0),
                       UPDATE_TYPE_ADD);
    session.sink->OnChannelUpdate(1, &add);

    // The application's side is the same object's IVideo.
    IVideo* video = component;
    video->SetHardDecoder(kChannel, false);
    video->OpenVideo(kChannel);
    EXPECT_EQ("3:1", session.Updates());
    uint32_t word = 0;
    ASSERT_TRUE(component->Manager()->ChannelWord(kChannel, word));
    EXPECT_EQ(1u, word);

    // Detaching takes the sink out of the session and drops the known channels, so the lookup that
    // succeeded above now fails.
    EXPECT_EQ(0, component->Detach(0));
    EXPECT_EQ(nullptr, session.sink);
    EXPECT_FALSE(component->Manager()->ChannelWord(kChannel, word));

    IVideoComponent::DestoryInstance(&component);
    EXPECT_EQ(nullptr, component);
    IVideoComponent::DestoryInstance(&component);  // already null: stays null
    EXPECT_EQ(nullptr, component);
    // Whatever references the component took on the session must be given back by the time it is
    // destroyed.
    EXPECT_EQ(0u, session.references);
}

}  // namespace
