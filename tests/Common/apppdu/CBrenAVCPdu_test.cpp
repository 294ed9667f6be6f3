/*
 * Pins the byte layout of the audio and video PDUs and how their decoder behaves on good, cut and
 * overlong input. A table pairs each type's constructor call with wire bytes written out by hand;
 * Row() hides the class behind two functions, one encoding a newly built PDU and one re-encoding a
 * decoded one, so a single loop can compare both with the same bytes. The truncation test walks
 * the same table. Decode() passes bytes to the factory and gives the caller the resulting object,
 * also after a failure. The remaining tests fix sizes, ownership and accessors of single types.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Common/apppdu/CBrenAVAudioCodecChangRqst.h"
#include "Common/apppdu/CBrenAVCPduAudioCombineData.h"
#include "Common/apppdu/CBrenAVCPduNewShow.h"
#include "Common/apppdu/CBrenAVCPduNewSpeaker.h"
#include "Common/apppdu/CBrenAVCPduPassOrBackMicro.h"
#include "Common/apppdu/CBrenAVCPduPopShow.h"
#include "Common/apppdu/CBrenAVCPduSpeakerActiveNotify.h"
#include "Common/apppdu/CBrenAVCPduSpeakerMuteRqst.h"
#include "Common/apppdu/CBrenAVCPduStartVideoBFrame.h"
#include "Common/apppdu/CBrenAVCPduSubScribe.h"
#include "Common/apppdu/CBrenAVCPduVideoBanner.h"
#include "Common/apppdu/CBrenAVCPduVideoCtrlIndication.h"
#include "Common/apppdu/CBrenAVCPduVideoData.h"
#include "Common/apppdu/CBrenAVCPduVideoFilterParam.h"
#include "Common/apppdu/CBrenAVCPduVideoH323Indication.h"
#include "Common/apppdu/CBrenAVCPduVideoLoop.h"
#include "Common/apppdu/CBrenAVCPduVideoParam.h"
#include "Common/apppdu/CBrenAVCPduVideoParamInit.h"
#include "Common/apppdu/CBrenAVCPduVideoSyncIndication.h"
#include "Common/apppdu/CBrenAVCPduVoipParam.h"
#include "Common/apppdu/CBrenAvCloseVideo.h"
#include "Common/apppdu/CBrenSvrSessRtcpRR.h"
#include "Common/apppdu/CBrenSvrSessRtcpSR.h"
#include "support/PduTestBlocks.h"
#include "support/WireBytes.h"

namespace {
// Valid identifiers: types other than 1 and 3 need no virtual address.
const unsigned kPackedA = 0x02200305;  // server 2, type 2, node 3, index 5
const unsigned kPackedB = 0x03400700;  // server 3, type 4, node 7
const CBrenSID kA(kPackedA);
const CBrenSID kB(kPackedB);
// Type 1 without a virtual address: refused by the validating coder.
const unsigned kPackedUnchecked = 0x00100100;

// The length is given because the text holds zero bytes: 12 header bytes and 7 of payload make 19.
// The escape \x02 ends at the p, which is no hex digit; a payload starting with a letter from a to
// f would be swallowed by it.
const std::string kRtp("\x80\x60\x00\x01\x00\x00\x00\x10\x00\x00\x01\x02payload", 19);

// Encodes into a block of GetLength() bytes, as the senders do, and checks the fixed part fits.
template <class Pdu>
Bytes EncodeOf(Pdu& pdu) {
    // GetLength() is an upper bound for the fixed part, not its exact size, hence the LE below;
    // blocks linked behind the output are not measured by that check.
    CRtMessageBlock block(pdu.GetLength());
    EXPECT_EQ(0, pdu.Encode(block));
    EXPECT_LE(block.GetTopLevelLength(), pdu.GetLength());
    Bytes bytes = Flatten(block);
    // The banner's length and block copies are heap blocks behind the output; the video
    // payload behind it stays the PDU's.
    if (std::is_same<Pdu, CBrenAVCPduVideoBanner>::value) block.DestroyChained();
    return bytes;
}

struct AvCase {
    std::string name;
    std::function<Bytes()> encodeSent;
    std::function<Bytes(CBrenAVCPduBase*)> encodeReceived;
    WireBytes wire;
};

// The class must be named in each call, because the compiler cannot deduce Pdu from a lambda
// passed as std::function. The inner lambda copies build, since the argument is gone by the time
// the row is used.
template <class Pdu>
AvCase Row(const std::string& name, std::function<Pdu*()> build, const WireBytes& wire) {
    return {name,
            [build] {
                std::unique_ptr<Pdu> pdu(build());
                return EncodeOf(*pdu);
            },
            [](CBrenAVCPduBase* received) {
                Pdu* pdu = dynamic_cast<Pdu*>(received);
                EXPECT_NE(nullptr, pdu);
                return pdu ? EncodeOf(*pdu) : Bytes();
            },
            wire};
}

WireBytes Type(unsigned type) { return WireBytes().u8(type); }

// The first number of an entry is not sent: {9, 0x11, true} goes out as 0x11 and 1. The list below
// points into this vector, so adding an element later could move the entries and leave the
// pointers dangling.
std::vector<MICROPHONE_PRIVILEGE_INFO> g_micros = {{9, 0x11, true}, {8, 0x22, false}};
std::vector<MICROPHONE_PRIVILEGE_INFO*> g_microList = {&g_micros[0], &g_micros[1]};
CBrenSID g_speakers[] = {kB, kA};

std::vector<AvCase> AllTypes() {
    return {
        Row<CBrenAVCPduSpeakerActiveNotify>(
            "11 active speakers",
            [] { return new CBrenAVCPduSpeakerActiveNotify(kA, kB, &g_microList); },
            Type(11).sid(kPackedA).sid(kPackedB).u8(2).u32(0x11).i32(1).u32(0x22).i32(0)),
        Row<CBrenAVCPduSpeakerMuteRqst>(
            "12 mute", [] { return new CBrenAVCPduSpeakerMuteRqst(kA, kB, 1); },
            Type(12).sid(kPackedA).sid(kPackedB).i32(1)),
        Row<CBrenAVCPduAudioCombineData>(
            "13 combined audio",
            [] {
                auto pdu = new CBrenAVCPduAudioCombineData;
                // In the expected bytes, 2 + 3 for abc and 2 + 0 for the empty packet make the 7
                // that stands before them, after the count of 2.
                CRtString three("abc"), none;
                pdu->AddPacket(three);
                pdu->AddPacket(none);
                return pdu;
            },
            Type(13).u8(2).u16(7).u16(3).raw("abc").u16(0)),
        Row<CBrenAVCPduVideoData>(
            "14 video data",
            [] {
                // This block is gone when the lambda returns, yet the PDU is encoded later, so the
                // PDU must keep its own hold on the payload.
                CRtMessageBlock payload(static_cast<unsigned>(kRtp.size()), kRtp.data(), 0,
                                        static_cast<unsigned>(kRtp.size()));
                return new CBrenAVCPduVideoData(payload);
            },
            Type(14).raw(kRtp)),
        Row<CBrenSvrSessRtcpSR>(
            "15 sender report", [] { return new CBrenSvrSessRtcpSR(kA, "sr"); },
            Type(15).sid(kPackedA).str("sr")),
        Row<CBrenSvrSessRtcpRR>(
            "16 receiver report", [] { return new CBrenSvrSessRtcpRR(kA, "rr!"); },
            Type(16).sid(kPackedA).str("rr!")),
        Row<CBrenAVCPduSubScribe>(
            "17 subscribe", [] { return new CBrenAVCPduSubScribe(kA, 1); },
            Type(17).sid(kPackedA).i32(1)),
        Row<CBrenAVCPduPassOrBackMicro>(
            "18 microphone", [] { return new CBrenAVCPduPassOrBackMicro(kA, kB, 1); },
            Type(18).sid(kPackedA).sid(kPackedB).raw(std::string("\x01\0\0\0", 4))),
        Row<CBrenAVCPduNewSpeaker>(
            "19 new speakers", [] { return new CBrenAVCPduNewSpeaker(kA, g_speakers, 2, 1); },
            Type(19).sid(kPackedA).u16(2).sid(kPackedB).sid(kPackedA).i32(1)),
        Row<CBrenAVCPduNewShow>(
            "21 new show", [] { return new CBrenAVCPduNewShow(kA, kB, 0); },
            Type(21).sid(kPackedA).sid(kPackedB).i32(0)),
        Row<CBrenAVCPduPopShow>(
            "22 pop show", [] { return new CBrenAVCPduPopShow(1, 0); },
            Type(22).raw(std::string("\0\0\0\0\x01\0\0\0", 8))),
        Row<CBrenAVAudioCodecChangRqst>(
            "23 codec", [] { return new CBrenAVAudioCodecChangRqst(7); }, Type(23).u8(7)),
        Row<CBrenAVCPduVideoLoop>(
            "24 loop", [] { return new CBrenAVCPduVideoLoop(1, 300, 2); },
            Type(24).i32(1).u16(300).u16(2)),
        Row<CBrenAVCPduVideoParam>(
            "25 video parameters",
            [] {
                return new CBrenAVCPduVideoParam(kA, kB, 1, 0, 3, 0x11111111, 0x2222, -3, 0x4444);
            },
            Type(25)
                .sid(kPackedA)
                .sid(kPackedB)
                .i32(1)
                .i32(0)
                .u16(3)
                .u32(0x11111111)
                .u16(0x2222)
                .i32(-3)
                .u16(0x4444)),
        Row<CBrenAVCPduVideoFilterParam>(
            "26 filter parameters, set before get",
            [] { return new CBrenAVCPduVideoFilterParam(kA, kB, 1, 0, 0x55, -6); },
            Type(26).sid(kPackedA).sid(kPackedB).i32(0).i32(1).u32(0x55).i32(-6)),
        Row<CBrenAVCPduVideoH323Indication>(
            "27 H.323 indication",
            [] { return new CBrenAVCPduVideoH323Indication(kA, kB, kA, 77); },
            Type(27).sid(kPackedA).sid(kPackedB).sid(kPackedA).i32(77)),
        Row<CBrenAVCPduVideoSyncIndication>(
            "28 sync indication, argument 5 first",
            [] { return new CBrenAVCPduVideoSyncIndication(kA, kB, kA, 4, 5, 6, 7); },
            Type(28).sid(kPackedA).sid(kPackedB).sid(kPackedA).i32(5).i32(4).i32(6).i32(7)),
        Row<CBrenAVCPduVoipParam>(
            "29 voice parameters, argument 4 first",
            [] { return new CBrenAVCPduVoipParam(kA, kB, 3, 4, 5, 6); },
            Type(29).sid(kPackedA).sid(kPackedB).i32(4).i32(3).u32(5).u32(6)),
        Row<CBrenAVCPduVideoCtrlIndication>(
            "30 control indication", [] { return new CBrenAVCPduVideoCtrlIndication(kA, 0x99); },
            Type(30).sid(kPackedA).u32(0x99)),
        Row<CBrenAVCPduStartVideoBFrame>(
            "31 start frame", [] { return new CBrenAVCPduStartVideoBFrame; }, Type(31)),
        Row<CBrenAVCPduVideoParamInit>(
            "32 initial video parameters",
            [] { return new CBrenAVCPduVideoParamInit(kA, kB, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10); },
            Type(32)
                .sid(kPackedA)
                .sid(kPackedB)
                .u32(2)
                .u8(1)
                .u8(3)
                .u8(4)
                .u16(5)
                .u8(6)
                .u8(7)
                .u8(8)
                .u8(9)
                .u8(10)),
        Row<CBrenAVCPduVideoBanner>(
            "33 banner",
            [] {
                CRtMessageBlock first(2, "xy", 0, 2);
                // A block without bytes still takes part: it is written as a zero length, so the
                // receiver finds a second length field.
                CRtMessageBlock second(0);
                return new CBrenAVCPduVideoBanner(kA, kB, first, second, 0x77);
            },
            Type(33).sid(kPackedA).sid(kPackedB).u32(0x77).str("xy").u16(0)),
        Row<CBrenAvCloseVideo>(
            "61 close video, identifiers unchecked",
            [] { return new CBrenAvCloseVideo(CBrenSID(kPackedUnchecked), kB, 1); },
            Type(61).sid(kPackedUnchecked).sid(kPackedB).i32(1)),
    };
}

// Takes the first length bytes, so a smaller length plays a cut message. The object goes to out
// whatever the result, which frees the one held there before; raw pointers into that earlier
// object are dead after the call.
int Decode(const Bytes& bytes, size_t length, std::unique_ptr<CBrenAVCPduBase>& out) {
    ReceivedBlock received(bytes, length);
    CBrenAVCPduBase* pdu = nullptr;
    int rv = CBrenAVCPduBase::DecodePDU(received.Block(), pdu);
    out.reset(pdu);
    return rv;
}

int Decode(const Bytes& bytes, std::unique_ptr<CBrenAVCPduBase>& out) {
    return Decode(bytes, bytes.size(), out);
}
}  // namespace

TEST(AvPdu, EveryTypeEncodesItsFieldListAndTheFactoryDecodesItBack) {
    for (const AvCase& c : AllTypes()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.wire.Bytes(), c.encodeSent());
        std::unique_ptr<CBrenAVCPduBase> pdu;
        ASSERT_EQ(0, Decode(c.wire.Bytes(), pdu));
        ASSERT_NE(nullptr, pdu);
        EXPECT_EQ(c.wire.Bytes()[0], pdu->GetType());
        EXPECT_EQ(1u, pdu->GetReference());
        EXPECT_EQ(c.wire.Bytes(), c.encodeReceived(pdu.get()));
    }
}

TEST(AvPdu, TypesWithoutAClassDecodeToNothingAndLeaveTheirBytes) {
    // These values lie around and between the types in the table: 20 fills the gap between 19 and
    // 21, 34 and 60 bound the gap before 61, and 10 is the type a default CBrenAVCPduBase reports.
    std::vector<unsigned> types = {0, 1, 10, 20, 34, 45, 60, 62, 100, 255};
    for (unsigned type : types) {
        SCOPED_TRACE(type);
        Bytes bytes = Type(type).u32(0x01020304).Bytes();
        ReceivedBlock received(bytes);
        CBrenAVCPduBase* pdu = nullptr;
        // An unknown type is a success with a null pointer, so callers must test the pointer as
        // well as the result. The type byte has been consumed, which leaves four of the five bytes
        // in the block.
        EXPECT_EQ(0, CBrenAVCPduBase::DecodePDU(received.Block(), pdu));
        EXPECT_EQ(nullptr, pdu);
        EXPECT_EQ(4u, received.Block().GetChainedLength());
    }
    std::unique_ptr<CBrenAVCPduBase> pdu;
    // An empty message is treated the same way, which is why the truncation test starts its cuts
    // at 1.
    EXPECT_EQ(0, Decode(Bytes(), pdu));
    EXPECT_EQ(nullptr, pdu);
}

TEST(AvPdu, EveryTruncationFailsAndStillHandsOverTheObject) {
    for (const AvCase& c : AllTypes()) {
        if (c.wire.Bytes()[0] == 14) continue;  // every length of payload is a packet
        for (size_t cut = 1; cut < c.wire.Size(); ++cut) {
            SCOPED_TRACE(c.name + " cut at " + std::to_string(cut));
            std::unique_ptr<CBrenAVCPduBase> pdu;
            EXPECT_EQ(RT_ERROR_FAILURE, Decode(c.wire.Bytes(), cut, pdu));
            // A failed decode still leaves an object that the caller has to free, so returning
            // early on the error code alone would leak it.
            EXPECT_NE(nullptr, pdu);
        }
    }
    // The example of a subscription cut after ten of its bytes.
    std::unique_ptr<CBrenAVCPduBase> pdu;
    // An identifier takes 12 bytes, as 29 = 1 + 2 * 12 + 4 for the microphone PDU shows, so a
    // whole subscription is 17 bytes and this one ends inside its identifier.
    EXPECT_EQ(RT_ERROR_FAILURE, Decode(Type(17).raw(std::string(10, '\x01')).Bytes(), pdu));
    EXPECT_NE(nullptr, dynamic_cast<CBrenAVCPduSubScribe*>(pdu.get()));
}

TEST(AvPdu, CountsAndLengthsBeyondTheDataAreRefusedBeforeAllocating) {
    // What each case claims against what it holds: 255 entries of 8 bytes need 2040 but 8 are
    // there; 65535 identifiers of 12 bytes need 786420 but 16 bytes remain; the blocks claim 9 and
    // 65535 bytes with 3 and 2 left; the string claims 65535 with one left.
    struct Case {
        const char* name;
        WireBytes wire;
    } cases[] = {
        {"11 with 255 entries", Type(11).sid(kPackedA).sid(kPackedB).u8(255).u32(1).i32(1)},
        {"19 with 65535 speakers", Type(19).sid(kPackedA).u16(65535).sid(kPackedB).i32(1)},
        {"33 first block longer than the data",
         Type(33).sid(kPackedA).sid(kPackedB).u32(0).u16(9).raw("abc")},
        {"33 second block longer than the data",
         Type(33).sid(kPackedA).sid(kPackedB).u32(0).u16(1).raw("a").u16(0xFFFF).raw("bc")},
        {"13 string length refused", Type(13).u8(1).u16(0xFFFF).raw("x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CBrenAVCPduBase> pdu;
        EXPECT_EQ(RT_ERROR_FAILURE, Decode(c.wire.Bytes(), pdu));
    }
}

TEST(AvPdu, SizingBoundsAreTheSendersCapacityNotTheWireSize) {
    // The wire size is 1 for the type, 24 for two identifiers and 4 for the flag, 29 in all; the
    // bound is 8 above it. A buffer sized by GetLength() is large enough, but the number of bytes
    // to send must come from the block.
    CBrenAVCPduPassOrBackMicro micro(kA, kB, 1);
    EXPECT_EQ(37u, micro.GetLength());
    EXPECT_EQ(29u, EncodeOf(micro).size());
    CBrenAVCPduVideoParamInit init(kA, kB, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
    EXPECT_EQ(47u, init.GetLength());
    EXPECT_EQ(39u, EncodeOf(init).size());
    // The reports' bound covers their wire size, so a sender sizing by it can encode them.
    CBrenSvrSessRtcpSR report(kA, CRtString(std::string(100, 'r')));
    EXPECT_EQ(115u, EncodeOf(report).size());
    EXPECT_GE(report.GetLength(), 115u);
}

TEST(AvPdu, RefusedIdentifierFailsTheEncodeWhereTheFormIsValidated) {
    CBrenAVCPduPassOrBackMicro micro(CBrenSID(kPackedUnchecked), kB, 1);
    CRtMessageBlock block(micro.GetLength());
    EXPECT_EQ(RT_ERROR_FAILURE, micro.Encode(block));

    // The active-speaker notice writes its identifiers unchecked and reads them validated:
    // the receiver keeps the value as sent and decodes normally.
    CBrenAVCPduSpeakerActiveNotify notice(CBrenSID(kPackedUnchecked), kB, nullptr);
    std::unique_ptr<CBrenAVCPduBase> pdu;
    ASSERT_EQ(0, Decode(EncodeOf(notice), pdu));
    auto* received = dynamic_cast<CBrenAVCPduSpeakerActiveNotify*>(pdu.get());
    ASSERT_NE(nullptr, received);
    EXPECT_EQ(kPackedUnchecked, received->GetSrcID().GetBuffer());
}

TEST(AvPdu, ActiveSpeakerEntriesAreReadIntoAnOwnedArray) {
    std::unique_ptr<CBrenAVCPduBase> pdu;
    ASSERT_EQ(
        0,
        Decode(Type(11).sid(kPackedA).sid(kPackedB).u8(2).u32(0x11).i32(1).u32(0x22).i32(0).Bytes(),
               pdu));
    auto* notice = dynamic_cast<CBrenAVCPduSpeakerActiveNotify*>(pdu.get());
    ASSERT_NE(nullptr, notice);
    EXPECT_EQ(2, notice->GetActiveNum());
    CActiveUserInfo info;
    ASSERT_EQ(0, notice->GetActiveUserInfo(info, 1));
    EXPECT_EQ(0x22u, info.m_dwUserID);
    EXPECT_EQ(0u, info.m_dwFlag);
    // Indices run from 0 to the count less one, so 2 is the first one refused for two entries.
    EXPECT_EQ(RT_ERROR_FAILURE, notice->GetActiveUserInfo(info, 2));

    // This decode frees the PDU that notice points to, so notice is dangling until the next line
    // sets it again.
    ASSERT_EQ(0, Decode(Type(11).sid(kPackedA).sid(kPackedB).u8(0).Bytes(), pdu));
    notice = dynamic_cast<CBrenAVCPduSpeakerActiveNotify*>(pdu.get());
    ASSERT_NE(nullptr, notice);
    EXPECT_EQ(RT_ERROR_FAILURE, notice->GetActiveUserInfo(info, 0));
}

TEST(AvPdu, ActiveSpeakerListIsTheOneBorrowedAtEncodeTime) {
    std::vector<MICROPHONE_PRIVILEGE_INFO> micros = {{1, 0x31, true}};
    std::vector<MICROPHONE_PRIVILEGE_INFO*> list = {&micros[0]};
    CBrenAVCPduSpeakerActiveNotify notice(kA, kB, &list);
    // The notice keeps the address of the list, not a copy, so what is in the list at Encode() is
    // what goes out: a count of 0 here. A sender must keep the list and its entries alive until
    // then.
    list.clear();
    EXPECT_EQ(Type(11).sid(kPackedA).sid(kPackedB).u8(0).Bytes(), EncodeOf(notice));
}

TEST(AvPdu, NewSpeakersAreReadIntoAnOwnedArray) {
    std::unique_ptr<CBrenAVCPduBase> pdu;
    ASSERT_EQ(
        0, Decode(Type(19).sid(kPackedA).u16(2).sid(kPackedB).sid(kPackedA).i32(1).Bytes(), pdu));
    auto* speakers = dynamic_cast<CBrenAVCPduNewSpeaker*>(pdu.get());
    ASSERT_NE(nullptr, speakers);
    ASSERT_EQ(2, speakers->GetSpeakerNum());
    EXPECT_EQ(kB, speakers->GetSpeakerId()[0]);
    EXPECT_EQ(kA, speakers->GetSpeakerId()[1]);
    EXPECT_EQ(1, speakers->IsNewSpeaker());
}

TEST(AvPdu, CombinedAudioPacketsComeBackInTheOrderAdded) {
    CBrenAVCPduAudioCombineData sent;
    CRtString three("abc"), none;
    ASSERT_EQ(0, sent.AddPacket(three));
    ASSERT_EQ(0, sent.AddPacket(none));
    // 65536 characters are one more than a 16-bit length can hold. The packet is refused and the
    // count stays 2, so the two good ones still encode.
    CRtString tooLong(std::string(0x10000, 'x'));
    EXPECT_EQ(RT_ERROR_INVALID_ARG, sent.AddPacket(tooLong));
    EXPECT_EQ(2, sent.GetpackNum());

    std::unique_ptr<CBrenAVCPduBase> pdu;
    ASSERT_EQ(0, Decode(EncodeOf(sent), pdu));
    auto* received = dynamic_cast<CBrenAVCPduAudioCombineData*>(pdu.get());
    ASSERT_NE(nullptr, received);
    CRtString packet("old");
    unsigned short length = 99;
    ASSERT_EQ(0, received->GetPacket(packet, length));
    EXPECT_EQ("abc", packet);
    EXPECT_EQ(3, length);
    ASSERT_EQ(0, received->GetPacket(packet, length));
    EXPECT_EQ("", packet);
    EXPECT_EQ(0, length);
    // GetPacket() moves on by one packet at each success; after the last it fails and sets the
    // length to 0, so a loop can run until the first failure.
    EXPECT_EQ(RT_ERROR_FAILURE, received->GetPacket(packet, length));
    EXPECT_EQ(0, length);

    // A packet whose length runs past the string is not handed out.
    CBrenAVCPduAudioCombineData cut(CRtString(std::string("\x05\x00"
                                                          "ab",
                                                          4)),
                                    1);
    // The length word says 5 but two bytes follow. The literal above is split because \x00ab would
    // be read as a single escape, and its size 4 is given because it holds a zero byte.
    EXPECT_EQ(RT_ERROR_FAILURE, cut.GetPacket(packet, length));
}

TEST(AvPdu, VideoPacketSourceIsTheRtpSsrc) {
    std::unique_ptr<CBrenAVCPduBase> pdu;
    ASSERT_EQ(0, Decode(Type(14).raw(kRtp).Bytes(), pdu));
    auto* video = dynamic_cast<CBrenAVCPduVideoData*>(pdu.get());
    ASSERT_NE(nullptr, video);
    // The SSRC is bytes 8 to 11 of the RTP header in network order: 00 00 01 02 gives 0x102.
    EXPECT_EQ(0x102u, video->GetSrcId().GetBuffer());
    EXPECT_EQ(0, video->GetSrcId().GetVirtualIP());
    EXPECT_EQ(kRtp.size(), video->GetVideoDataLen());

    // Ten bytes end two into the SSRC, so 00 07 become its high half: 0x0007 shifted left by 16.
    ASSERT_EQ(
        0, Decode(Type(14).raw(std::string("\x80\x60\x00\x01\x00\x00\x00\x10\x00\x07", 10)).Bytes(),
                  pdu));
    video = dynamic_cast<CBrenAVCPduVideoData*>(pdu.get());
    ASSERT_NE(nullptr, video);
    EXPECT_EQ(0x00070000u, video->GetSrcId().GetBuffer());  // the missing bytes count as zero

    // A type byte alone decodes with success but has no payload block, so GetData() must be tested
    // for null before use.
    ASSERT_EQ(0, Decode(Type(14).Bytes(), pdu));
    video = dynamic_cast<CBrenAVCPduVideoData*>(pdu.get());
    ASSERT_NE(nullptr, video);
    EXPECT_EQ(nullptr, video->GetData());
    EXPECT_EQ(0, video->GetVideoDataLen());
    EXPECT_EQ(0u, video->GetSrcId().GetBuffer());
}

TEST(AvPdu, VideoPayloadIsSplitOffTheReceivedChain) {
    // The cut falls inside the RTP header, after 5 of the 19 payload bytes, so the payload has to
    // be gathered from two linked blocks.
    Bytes head = Type(14).raw(kRtp.substr(0, 5)).Bytes();
    ReceivedBlock first(head);
    Bytes tailBytes(kRtp.begin() + 5, kRtp.end());
    ReceivedBlock second(tailBytes);
    first.Block().Append(&second.Block());

    CBrenAVCPduBase* pdu = nullptr;
    ASSERT_EQ(0, CBrenAVCPduBase::DecodePDU(first.Block(), pdu));
    std::unique_ptr<CBrenAVCPduBase> owned(pdu);
    auto* video = dynamic_cast<CBrenAVCPduVideoData*>(pdu);
    ASSERT_NE(nullptr, video);
    // Nothing stays behind in the receiver's chain: the payload, including the part from the
    // second block, now belongs with the PDU.
    EXPECT_EQ(0u, first.Block().GetChainedLength());
    EXPECT_EQ(kRtp, video->GetData()->FlattenChained());
}

TEST(AvPdu, DefaultsAreThoseOfTheirType) {
    EXPECT_EQ(255, CBrenAVAudioCodecChangRqst().GetNewCodec());
    // 10 is the base's own type, which the factory does not map to a class.
    EXPECT_EQ(10, CBrenAVCPduBase().GetType());
    EXPECT_EQ(18, CBrenAVCPduPassOrBackMicro().GetType());
}
