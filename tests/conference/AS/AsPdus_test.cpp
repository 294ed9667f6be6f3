/*
 * Checks the byte layout of the application-sharing messages by encoding each one, comparing its
 * length or bytes, and decoding it again. Small helpers view the encoded string as unsigned bytes,
 * since decoders take a pointer and a length. Short messages run through one table that also tries
 * each truncated length; the screen data packets and the limit on action text have tests of their
 * own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "conference/AS/CAsActionPdu.h"
#include "conference/AS/CAsControlPdu.h"
#include "conference/AS/CAsFlashData264Pdu.h"
#include "conference/AS/CAsFlashDataJPGPdu.h"
#include "conference/AS/CAsFlashHead264Pdu.h"
#include "conference/AS/CAsGrantCtrlPdu.h"
#include "conference/AS/CAsJoinChannelPdu.h"
#include "conference/AS/CAsNotifyPdu.h"
#include "conference/AS/CAsShareInfoPdu.h"

namespace {

// Copies to unsigned bytes, so that values from 0x80 up compare as written, not as negative chars.
std::vector<unsigned char> Bytes(const CRtString& aText) {
    return std::vector<unsigned char>(aText.begin(), aText.end());
}

// Points into the string itself, so the string must outlive the pointer and stay unchanged while
// it is used.
const unsigned char* Data(const CRtString& aText) {
    return reinterpret_cast<const unsigned char*>(aText.data());
}

// Reads four bytes, lowest first: 0x67, 0, 0, 0 gives 103. Each char is made unsigned before
// widening, or a byte from 0x80 up would spread its sign over the higher ones. The top byte is
// widened to unsigned int because shifting it by 24 could overflow an int. The caller must make
// sure that aAt + 3 is inside the string.
unsigned int U32At(const CRtString& aText, size_t aAt) {
    return static_cast<unsigned char>(aText[aAt]) |
           static_cast<unsigned char>(aText[aAt + 1]) << 8 |
           static_cast<unsigned char>(aText[aAt + 2]) << 16 |
           static_cast<unsigned int>(static_cast<unsigned char>(aText[aAt + 3])) << 24;
}

// Its parts differ from one another and from zero, so a part that is lost or swapped on the way
// shows up.
const CBrenSID kSender(CBrenSID::TYPE_NONE, 7, 0x12, 3, 0x1122334455667788LL);

}  // namespace

TEST(AsPdus, TestTypeReadsTheLeadingWordOrZeroForShortData) {
    CRtString share;
    ASSERT_TRUE(CAsShareInfoPdu(1, 0).Encode(share));
    EXPECT_EQ(103u, CAsPduBase::TestType(Data(share), static_cast<unsigned int>(share.size())));
    // Three bytes are one short of the leading word, so the result must be 0 even though the
    // type's low byte is there.
    EXPECT_EQ(0u, CAsPduBase::TestType(Data(share), 3));
    // The stated length is long enough, so only the null check can produce this 0.
    EXPECT_EQ(0u, CAsPduBase::TestType(nullptr, 9));
}

TEST(AsPdus, ShareInfoForAStartRequestIsTheNineKnownBytes) {
    CRtString bytes;
    ASSERT_TRUE(CAsShareInfoPdu(1, 0).Encode(bytes));
    // Four bytes of type (0x67 is 103), four for the sender 1, lowest first, and one for the
    // request 0.
    EXPECT_EQ((std::vector<unsigned char>{0x67, 0, 0, 0, 1, 0, 0, 0, 0}), Bytes(bytes));
}

// Each PDU: its encoded length, a field at a known offset, and a decode of the bytes that gives
// the fields back; every shorter prefix fails to decode.
TEST(AsPdus, EachPduHasItsLengthRoundTripsAndRefusesTruncation) {
    // The function decodes into a fresh object and returns true only if decoding succeeds and the
    // fields match, so one loop can serve types with no common accessors.
    struct Case {
        const char* name;
        CRtString bytes;
        size_t length;
        std::function<bool(const unsigned char*, unsigned int)> decodes;
    };
    std::vector<Case> cases;
    {
        CRtString b;
        CAsShareInfoPdu(0x01020304, 2).Encode(b);
        cases.push_back({"share information", b, 9, [](const unsigned char* d, unsigned int n) {
                             CAsShareInfoPdu p;
                             return p.Decode(d, n) && p.GetSender() == 0x01020304 &&
                                    p.GetRequest() == 2;
                         }});
    }
    {
        CRtString b;
        CAsControlPdu(5, 1, 0xABCD, CRtString(), kSender.GetBuffer(), kSender.GetVirtualIP())
            .Encode(b);
        // The sender fills bytes 15 to 18. The eight bytes left up to 27 are the width of the
        // 64-bit virtual address.
        EXPECT_EQ(kSender.GetBuffer(), U32At(b, 15));
        cases.push_back({"control", b, 27, [](const unsigned char* d, unsigned int n) {
                             CAsControlPdu p;
                             return p.Decode(d, n) && p.GetCommand() == 5 &&
                                    p.GetParameter() == 1 && p.GetRequestId() == 0xABCD &&
                                    p.GetSender() == kSender.GetBuffer() &&
                                    p.GetSenderVirtualIP() == kSender.GetVirtualIP();
                         }});
    }
    {
        CRtString b;
        // The 18 here is the share mode; that the message is also 18 bytes long is a coincidence.
        // The virtual address is compared on its own as well, so the check doesn't depend on what
        // == covers.
        CAsNotifyPdu(1, kSender, 18).Encode(b);
        cases.push_back({"notify", b, 18, [](const unsigned char* d, unsigned int n) {
                             CAsNotifyPdu p;
                             return p.Decode(d, n) && p.GetNotifyType() == 1 &&
                                    p.GetSender() == kSender &&
                                    p.GetSender().GetVirtualIP() == kSender.GetVirtualIP() &&
                                    p.GetShareMode() == 18;
                         }});
    }
    {
        CRtString b;
        CAsJoinChannelPdu(1, kSender).Encode(b);
        cases.push_back({"join channel", b, 17, [](const unsigned char* d, unsigned int n) {
                             CAsJoinChannelPdu p;
                             return p.Decode(d, n) && p.GetJoin() == 1 && p.GetUser() == kSender;
                         }});
    }
    {
        CRtString b;
        CAsGrantCtrlPdu(1, kSender).Encode(b);
        cases.push_back({"grant control", b, 20, [](const unsigned char* d, unsigned int n) {
                             CAsGrantCtrlPdu p;
                             return p.Decode(d, n) && p.GetValue() == 1 && p.GetSender() == kSender;
                         }});
    }
    {
        CRtString b;
        // The message is 48 characters of text plus 6 bytes, four of which are the type.
        CAsActionPdu(CRtString(std::string(48, 'a'))).Encode(b);
        cases.push_back({"actions", b, 54, [](const unsigned char* d, unsigned int n) {
                             CAsActionPdu p;
                             return p.Decode(d, n) &&
                                    p.GetActions() == CRtString(std::string(48, 'a'));
                         }});
    }
    {
        CRtString b;
        // The two characters of text leave 26 bytes for everything else, so a longer text would
        // change the length to match.
        CAsFlashHead264Pdu(1, 2, 1366, 768, 3, CRtString("xy")).Encode(b);
        cases.push_back({"stream header", b, 28, [](const unsigned char* d, unsigned int n) {
                             CAsFlashHead264Pdu p;
                             return p.Decode(d, n) && p.GetFirst() == 1 && p.GetSecond() == 2 &&
                                    p.GetWidth() == 1366 && p.GetHeight() == 768 &&
                                    p.GetThird() == 3 && p.GetText() == "xy";
                         }});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A wrong length ends the whole test here, and the cases after it don't run; the trace
        // names the case that failed.
        ASSERT_EQ(c.length, c.bytes.size());
        const unsigned int n = static_cast<unsigned int>(c.bytes.size());
        EXPECT_TRUE(c.decodes(Data(c.bytes), n));
        // Starts at 0 and stops one byte short of the full message, so both an empty input and a
        // last field cut by one byte are tried.
        for (unsigned int cut = 0; cut < n; ++cut) EXPECT_FALSE(c.decodes(Data(c.bytes), cut));
    }
}

TEST(AsPdus, ScreenPacketOfFiveBytesIsNineteenBytesAndDecodesInPlace) {
    const unsigned char payload[5] = {1, 2, 3, 4, 5};
    CRtString bytes;
    ASSERT_TRUE(CAsFlashDataJPGPdu(payload, 5).Encode(bytes));
    ASSERT_EQ(19u, bytes.size());
    EXPECT_EQ(117u, U32At(bytes, 0));
    // The payload's length sits in bytes 10 to 13 and the payload starts at 14, so five bytes make
    // 14 + 5 = 19.
    EXPECT_EQ(5u, U32At(bytes, 10));
    EXPECT_EQ(std::string("\x01\x02\x03\x04\x05", 5), bytes.substr(14));

    CRtString packet;
    // After the payload and its length come the frame number 9, the packet count 3 and the packet
    // index 2, three different values so that a mix-up shows.
    ASSERT_TRUE(CAsFlashData264Pdu(payload, 5, 9, 3, 2).Encode(packet));
    CAsFlashData264Pdu decoded;
    ASSERT_TRUE(decoded.Decode(Data(packet), static_cast<unsigned int>(packet.size())));
    EXPECT_EQ(113u, decoded.GetType());
    EXPECT_EQ(9u, decoded.GetFrameNumber());
    EXPECT_EQ(3, decoded.GetPacketCount());
    EXPECT_EQ(2, decoded.GetPacketIndex());
    EXPECT_EQ(5u, decoded.GetPayloadLength());
    // The same address, not just equal bytes: the payload is not copied, so packet must stay alive
    // and unchanged while decoded is in use.
    EXPECT_EQ(Data(packet) + 14, decoded.GetPayload());
    // A header whose declared length exceeds what follows still decodes; the bytes present are
    // told apart.
    ASSERT_TRUE(decoded.Decode(Data(packet), 16));
    EXPECT_EQ(5u, decoded.GetPayloadLength());
    // Of the 16 bytes passed, 14 are header, which leaves 2 of the declared 5. Code that reads the
    // payload must go by this number, not by the declared length.
    EXPECT_EQ(2u, decoded.GetAvailableLength());
    // One byte less than the header itself is refused.
    EXPECT_FALSE(decoded.Decode(Data(packet), 13));
}

TEST(AsPdus, AnActionStringTooLongForTheStreamIsNotEncoded) {
    // The starting text is a marker: a failed encode must leave the output as it was, with no
    // half-written message in it.
    CRtString out("kept");
    // 0x7FFF is 32767 characters and is refused, while one fewer, 32766, is accepted below, which
    // pins the limit exactly.
    EXPECT_FALSE(CAsActionPdu(CRtString(std::string(0x7FFF, 'a'))).Encode(out));
    EXPECT_EQ("kept", out);
    EXPECT_TRUE(CAsActionPdu(CRtString(std::string(0x7FFE, 'a'))).Encode(out));
}
