// The video sink grows without breaking the programs written to it: a sink with only the
// callbacks it had before OnChannelPauseUpdate builds against the header as it is, and the
// video component's reports of a camera that closes and opens again reach it, less the
// callback it does not know.
#include <gtest/gtest.h>

#include "conference/Video/IVideoComponent.h"
#include "support/VideoManagerFixture.h"

namespace {

using namespace videotest;

// A program's sink of that time: exactly the eleven callbacks IVideoSink then had, each handed
// to a recording sink so that what it heard reads as the current sink's record does.
class EarlierVideoSink : public IVideoSink {
public:
    void OnVideoData(const unsigned char* aFrame, int aLength, int aChannel) override {
        record.OnVideoData(aFrame, aLength, aChannel);
    }
    void OnOpenVideo(int aOpen) override { record.OnOpenVideo(aOpen); }
    void OnNewVideo(unsigned long aUser, unsigned long aChannel) override {
        record.OnNewVideo(aUser, aChannel);
    }
    void OnVideoClose(unsigned long aChannel) override { record.OnVideoClose(aChannel); }
    void OnDeviceUpdate(unsigned long aUser, unsigned long aChannel, int aState) override {
        record.OnDeviceUpdate(aUser, aChannel, aState);
    }
    void OnResolutionChanged(unsigned long aChannel, int aWidth, int aHeight) override {
        record.OnResolutionChanged(aChannel, aWidth, aHeight);
    }
    void OnChangeResolution(unsigned long aChannel, int aWidth, int aHeight) override {
        record.OnChangeResolution(aChannel, aWidth, aHeight);
    }
    void OnChannelLiveUpdate(unsigned long aChannel, int aLive) override {
        record.OnChannelLiveUpdate(aChannel, aLive);
    }
    void OnSendTo323Channel(unsigned long aChannel, int aOn) override {
        record.OnSendTo323Channel(aChannel, aOn);
    }
    void OnSendMyVideoTo323(int aOn) override { record.OnSendMyVideoTo323(aOn); }
    void OnEnrollCompleted() override { record.OnEnrollCompleted(); }

    RecordingVideoSink record;
};

// The video component as the controller makes it, with aSink set: it enrols, another
// participant's channel comes with its camera closed, the camera opens and closes again, and
// the channel goes. Answers what aRecord heard.
std::string HeardOfAPausingCamera(IVideoSink& aSink, RecordingVideoSink& aRecord) {
    IVideoComponent* component = nullptr;
    IVideoComponent::CreateInstance(&component);
    RecordingVideoSession session;
    CBrenRosterInfo me;
    me.SetUserId(CBrenSID(kOwn));
    component->SetUserInfo(me);
    component->SetSink(&aSink);
    component->Attach(&session);
    session.sink->OnEnrollConfirm(0, CBrenSID(kOwn), CBrenSID(kServer), CBrenSID(kServer));
    const struct {
        CUpdateType type;
        uint32_t word;
    } steps[] = {{UPDATE_TYPE_ADD, CVideoManager::kPaused},
                 {UPDATE_TYPE_MODIFY, 0},
                 {UPDATE_TYPE_MODIFY, CVideoManager::kPaused},
                 {UPDATE_TYPE_DELETE, 0}};
    for (const auto& step : steps) {
        const CUpdateChannel update =
            EnrolledManager::Update(step.type, kChannel, kOther, step.word);
        session.sink->OnChannelUpdate(1, &update);
    }
    component->Detach(0);
    IVideoComponent::DestoryInstance(&component);
    return aRecord.Calls();
}

TEST(IVideoSink, ASinkWrittenBeforeThePauseCallbackHearsAllElseOfACameraThatPauses) {
    const std::string enrolAndAdd = "EnrollComplete DeviceUpdate(7400200,7500300,0) ";
    const std::string removal = "VideoClose(7500300) DeviceUpdate(7400200,7500300,1)";

    // The path reports every pause to a sink that knows the callback ...
    RecordingVideoSink current;
    EXPECT_EQ(enrolAndAdd +
                  "PauseUpdate(7500300,1) PauseUpdate(7500300,0) PauseUpdate(7500300,1) " + removal,
              HeardOfAPausingCamera(current, current));

    // ... and one written before it hears the rest, in the same order.
    EarlierVideoSink earlier;
    EXPECT_EQ(enrolAndAdd + removal, HeardOfAPausingCamera(earlier, earlier.record));
}

}  // namespace
