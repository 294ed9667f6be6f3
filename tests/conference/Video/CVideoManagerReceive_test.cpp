// What arrives on the video session, by PDU type: video data for the decoder threads, video
// parameters turned into a size report (from the conference server only), the rest ignored
// or logged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/apppdu/CBrenAVCPduVideoData.h"
#include "Common/apppdu/CBrenAVCPduVideoParam.h"
#include "support/LogCapture.h"
#include "support/VideoManagerFixture.h"

namespace {

using namespace videotest;

// Feeds hand-made PDU bytes straight into OnReceiveData and judges the result by the calls
// recorded at the sink and by the captured log. Parameter PDUs are encoded by the real PDU class;
// the other types are a type byte followed by raw bytes. Most tests start from an EnrolledManager,
// which already knows its server, while one uses a bare manager to show the state before that.
std::string Encoded(CBrenAVCPduVideoParam& aPdu) {
    CRtMessageBlock block(aPdu.GetLength());
    EXPECT_EQ(0, aPdu.Encode(block));
    return block.FlattenChained();
}

// The sender written inside the PDU is kServer in every test, so acceptance turns on the source id
// given to Receive. With aGet 0 the PDU announces a size.
std::string VideoParam(unsigned short aSizeType, int aGet = 0) {
    CBrenAVCPduVideoParam pdu(CBrenSID(kServer), CBrenSID(kChannel), 1, aGet, aSizeType, 0, 0, 0,
                              0);
    return Encoded(pdu);
}

// The bytes come by value because OnReceiveData takes a non-const pointer; the caller's string
// stays untouched.
void Receive(CVideoManager& aManager, unsigned aSource, std::string aBytes) {
    aManager.OnReceiveData(CBrenSID(aSource), CBrenSID(kChannel), DP_HIGH, 1,
                           static_cast<unsigned>(aBytes.size()),
                           reinterpret_cast<unsigned char*>(&aBytes[0]));
}

TEST(CVideoManagerReceive, VideoParametersFromTheServerReportTheSizeOfTheirCode) {
    struct Case {
        unsigned short code;
        const char* size;
    };
    // Codes 13 and 999 lie beyond the known sizes and fall back to 176x144, the same as codes 0
    // and 1.
    const Case cases[] = {{0, "176x144"},    {1, "176x144"},  {2, "320x240"},    {3, "352x288"},
                          {4, "640x480"},    {5, "704x576"},  {6, "720x576"},    {7, "1024x768"},
                          {8, "1280x720"},   {9, "1280x800"}, {10, "1280x1024"}, {11, "1600x1200"},
                          {12, "1920x1080"}, {13, "176x144"}, {999, "176x144"}};
    EnrolledManager m;
    for (const Case& c : cases) {
        m.sink.Forget();
        Receive(m.manager, kServer, VideoParam(c.code));
        EXPECT_EQ(std::string("ResolutionChanged(7500300,") + c.size + ")", m.sink.Calls())
            << c.code;
    }
    m.sink.Forget();
    Receive(m.manager, kServer, VideoParam(4, 1));  // a question, not a change
    EXPECT_EQ("", m.sink.Calls());
}

TEST(CVideoManagerReceive, VideoParametersFromAnyoneButTheServerAreLoggedAndDropped) {
    EnrolledManager m;
    LogCapture log;
    Receive(m.manager, kOther, VideoParam(12));
    EXPECT_EQ("", m.sink.Calls());
    EXPECT_TRUE(log.InfoHas("not from the conference server"));
    // The server's own node with another index still is the server.
    Receive(m.manager, kServer | 0x07, VideoParam(2));
    EXPECT_EQ("ResolutionChanged(7500300,320x240)", m.sink.Calls());
}

TEST(CVideoManagerReceive, BeforeEnrolmentNoServerIsKnownAndNoParametersCount) {
    RecordingVideoSink sink;
    CVideoManager manager;
    manager.SetSink(&sink);
    // Source 0 is tried because it would equal a server id that is still zero; an unset id must
    // match nobody.
    Receive(manager, 0, VideoParam(4));
    Receive(manager, kServer, VideoParam(4));
    EXPECT_EQ("", sink.Calls());
}

TEST(CVideoManagerReceive, OtherTypesAreIgnoredOrLoggedAndBadBytesLoggedWithLengthAndFlag) {
    EnrolledManager m;
    LogCapture log;
    Receive(m.manager, kOther, std::string(1, char(32)) + std::string(46, '\0'));
    EXPECT_FALSE(log.InfoHas("type(32)"));
    Receive(m.manager, kOther, std::string(1, char(31)) + std::string(8, '\0'));
    EXPECT_TRUE(log.InfoHas("CVideoManager::OnReceiveData, type(31) not support."));
    // Type 25 plus one byte makes the Len:2 of the message; Flag:1 is the fixed fourth argument in
    // Receive.
    Receive(m.manager, kOther, std::string(1, char(25)) + "\x01");
    EXPECT_TRUE(
        log.ErrorHas("CVideoManager::OnReceiveData, CBrenAVCPduBase::DecodePDU() fail. "
                     "Len:2. Flag:1"));
    EXPECT_EQ("", m.sink.Calls());
}

TEST(CVideoManagerReceive, AVideoPayloadShorterThanItsRtpHeaderIsDroppedUnread) {
    EnrolledManager m;
    LogCapture log;
    // Empty, five bytes, and a header that declares two CSRCs it does not hold.
    const std::vector<std::string> payloads = {
        "", std::string("\x80\x62\x00\x01\x00", 5),
        std::string("\x82\x62\x00\x01\x00\x00\x00\x01\x07\x50\x03\x00\x00\x00\x00\x01", 16)};
    // The last payload begins with 0x82, whose low four bits claim two CSRCs: the header needs 12
    // + 2 * 4 = 20 bytes and only 16 are there.
    for (const std::string& payload : payloads)
        Receive(m.manager, kOther, std::string(1, char(14)) + payload);
    // Three payloads go in but two messages are expected, so the occurrences are counted; a plain
    // search would pass with one.
    EXPECT_EQ(2u, [&] {
        size_t n = 0;
        const std::string text = log.Info();
        for (size_t at = text.find("shorter than its RTP header"); at != std::string::npos;
             at = text.find("shorter than its RTP header", at + 1))
            ++n;
        return n;
    }());
    EXPECT_EQ("", m.sink.Calls());
}

}  // namespace
