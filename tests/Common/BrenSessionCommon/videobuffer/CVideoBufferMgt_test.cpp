// The video session's buffers, one per channel, and the drop switch they take when made.
#include "Common/BrenSessionCommon/videobuffer/CVideoBufferMgt.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/LogCapture.h"
#include "support/MediaPackageScript.h"

namespace {

// The two values differ, which is all the tests need to get two separate buffers.
const CBrenSID kChannelA(0x01500201);
const CBrenSID kChannelB(0x01500301);

// The identifier as every log line prints it.
std::string Logged(const CBrenSID& id) {
    // The recorder writes into this local array, so the text has to be copied into the returned
    // string before the function ends.
    char text[256];
    CRtLog::CRtLogRecorder recorder(text, sizeof(text));
    recorder << id;
    return static_cast<char*>(recorder);
}

void PushKeyFrame(CVideoBuffer* buffer) {
    buffer->Push(mediascript::MakePackage(mediascript::Kind::Video, mediascript::Parse("7")[0]));
}

}  // namespace

TEST(CVideoBufferMgt, OneBufferPerChannelMadeOnFirstUse) {
    CVideoBufferMgt manager;
    LogCapture log;
    CVideoBuffer* a = manager.GetBuffer(kChannelA);
    ASSERT_NE(a, nullptr);
    char address[32];
    // The expected text is built from the returned pointer itself, so the log line must name the
    // very buffer the caller received.
    snprintf(address, sizeof(address), "0x%lx", reinterpret_cast<unsigned long>(a));
    EXPECT_TRUE(log.InfoHas("CVideoBufferMgt::GetBuffer, create buffer: bufID=" +
                            Logged(kChannelA) + ", bufPtr=" + address));
    EXPECT_EQ(manager.GetBuffer(kChannelA), a);
    // Only the packed value names a channel.
    CBrenSID sameWithAddress(kChannelA);
    sameWithAddress.SetVirtualIP(77);
    EXPECT_EQ(manager.GetBuffer(sameWithAddress), a);
    CVideoBuffer* b = manager.GetBuffer(kChannelB);
    EXPECT_NE(b, a);
}

TEST(CVideoBufferMgt, DeleteBufferForgetsOnlyAKnownChannel) {
    CVideoBufferMgt manager;
    PushKeyFrame(manager.GetBuffer(kChannelA));
    {
        LogCapture log;
        manager.DeleteBuffer(kChannelB);
        EXPECT_FALSE(log.InfoHas("CVideoBufferMgt::DeleteBuffer"));
        EXPECT_FALSE(log.InfoHas("~CVideoBuffer"));
    }
    // GetBuffer would quietly make a new, empty buffer if channel A had been removed, so it is the
    // size of 1 and not a non-null pointer that proves the old one survived.
    EXPECT_EQ(manager.GetBuffer(kChannelA)->GetPackages().size(), 1u);
    LogCapture log;
    manager.DeleteBuffer(kChannelA);
    // The buffer's destructor reports the package that was still queued.
    EXPECT_TRUE(log.InfoHas("CVideoBuffer::~CVideoBuffer, pdu=1 this="));
    EXPECT_TRUE(
        log.InfoHas("CVideoBufferMgt::DeleteBuffer, delete buffer: bufID=" + Logged(kChannelA)));
    // The channel starts over with a new, empty buffer.
    EXPECT_TRUE(manager.GetBuffer(kChannelA)->GetPackages().empty());
}

TEST(CVideoBufferMgt, ClearBuffersDeletesEveryBuffer) {
    CVideoBufferMgt manager;
    PushKeyFrame(manager.GetBuffer(kChannelA));
    PushKeyFrame(manager.GetBuffer(kChannelB));
    LogCapture log;
    manager.ClearBuffers();
    EXPECT_TRUE(log.InfoHas("CVideoBuffer::~CVideoBuffer, pdu=1 this="));
    // An empty dump shows that the manager has forgotten its buffers. It must be read before the
    // next GetBuffer, which makes a new one.
    EXPECT_EQ(manager.DumpInfo(), "");
    EXPECT_TRUE(manager.GetBuffer(kChannelA)->GetPackages().empty());
}

TEST(CVideoBufferMgt, DumpInfoJoinsEveryBuffersDump) {
    CVideoBufferMgt manager;
    EXPECT_EQ(manager.DumpInfo(), "");
    CVideoBuffer* a = manager.GetBuffer(kChannelA);
    PushKeyFrame(a);
    EXPECT_EQ(manager.DumpInfo(), a->DumpInfo());
    CVideoBuffer* b = manager.GetBuffer(kChannelB);
    std::string joined = manager.DumpInfo();
    // Either order is accepted, so the test does not depend on how the manager sorts its channels.
    EXPECT_TRUE(joined == a->DumpInfo() + b->DumpInfo() || joined == b->DumpInfo() + a->DumpInfo())
        << joined;
    EXPECT_NE(joined.find(" Buff: f-1 i-1 pkg=1 Video: "), std::string::npos);
    EXPECT_NE(joined.find(" Buff: f-0 i-0 pkg=0 Video: "), std::string::npos);
}

TEST(CVideoBufferMgt, DropSwitchIsTakenByBuffersMadeAfterIt) {
    CVideoBufferMgt manager;
    EXPECT_TRUE(manager.GetDropFrame());
    // This buffer is made while the switch is still on. A buffer takes the value when it is made,
    // so turning the switch off later leaves this one at drop=1 and gives drop=0 to the next.
    CVideoBuffer* before = manager.GetBuffer(kChannelA);
    manager.SetDropFrame(false);
    EXPECT_FALSE(manager.GetDropFrame());
    CVideoBuffer* after = manager.GetBuffer(kChannelB);
    EXPECT_NE(before->DumpInfo().find("drop=1"), std::string::npos);
    EXPECT_NE(after->DumpInfo().find("drop=0"), std::string::npos);
}
