#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Common/apppdu/CFTPduFileBlock.h"
#include "Common/apppdu/CFTPduFileStatus.h"
#include "Common/apppdu/CFTPduSearchFileRequest.h"
#include "Common/apppdu/CFTPduSearchFileResponse.h"
#include "Common/apppdu/CFTPduShareFileRequest.h"
#include "Common/apppdu/CFTPduShareFileResponse.h"
#include "support/LogCapture.h"
#include "support/PduTestBlocks.h"
#include "support/WireBytes.h"

namespace {
const unsigned kPackedSource = 0x00100100;  // any value travels: no validity check

// Releases the factory's reference, which deletes the PDU.
struct Release {
    void operator()(CFTPdu* pdu) const { pdu->ReleaseReference(); }
};
typedef std::unique_ptr<CFTPdu, Release> FtPduPtr;

Bytes StreamOut(CFTPdu& pdu) {
    CRtMessageBlock block(pdu.GetStreamLength());
    CRtByteStreamIntel stream(block);
    EXPECT_EQ(1, pdu.StreamTo(stream));
    EXPECT_TRUE(stream.IsGood());
    return Flatten(block);
}

FtPduPtr StreamIn(const Bytes& bytes, size_t length) {
    ReceivedBlock received(bytes, length);
    return FtPduPtr(CFTPdu::StreamFrom(received.Block()));
}

FtPduPtr StreamIn(const Bytes& bytes) { return StreamIn(bytes, bytes.size()); }

struct FtCase {
    const char* name;
    std::function<CFTPdu*()> build;
    WireBytes wire;
    unsigned streamLength;
};

std::vector<FtCase> AllTypes() {
    return {
        {"4097 offer",
         [] {
             return new CFTPduShareFileRequest("f.txt", "desc", 1000, 7, 0x10000, 1, 2,
                                               CBrenSID(kPackedSource), "Ann", 0);
         },
         WireBytes()
             .u16(4097)
             .str("f.txt")
             .str("desc")
             .u32(1000)
             .u32(7)
             .u32(0x10000)
             .u32(1)
             .u32(2)
             .sid(kPackedSource)
             .str("Ann")
             .u32(0),
         48 + 5 + 4 + 3},
        {"4098 offer answered", [] { return new CFTPduShareFileResponse("f.txt", 7, 0, ""); },
         WireBytes().u16(4098).str("f.txt").u32(7).i32(0).str(""), 14 + 5},
        {"4099 file status", [] { return new CFTPduFileStatus("name", 7, 3); },
         WireBytes()
             .raw(std::string("\x03\x10\x04\x00", 4))
             .raw("name")
             .raw(std::string("\x07\0\0\0\x03\0\0\0", 8)),
         16},
        {"4100 file block", [] { return new CFTPduFileBlock("f", 7, 4); },
         WireBytes().u16(4100).str("f").u32(7).u32(4), 12 + 1},
        {"4101 search", [] { return new CFTPduSearchFileRequest("f", 7, FT_TYPE_UPLOAD); },
         WireBytes().u16(4101).str("f").u32(7).u16(8193), 10 + 1},
        {"4102 search answered",
         [] { return new CFTPduSearchFileResponse("f", 7, FT_TYPE_DOWNLOAD, 1); },
         WireBytes().u16(4102).str("f").u32(7).u16(8194).u16(1), 12 + 1},
    };
}
}  // namespace

TEST(FtPdu, EveryTypeStreamsItsFieldListAndTheFactoryReadsItBack) {
    for (const FtCase& c : AllTypes()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CFTPdu> sent(c.build());
        EXPECT_EQ(c.streamLength, sent->GetStreamLength());
        EXPECT_EQ(c.wire.Bytes(), StreamOut(*sent));

        FtPduPtr received = StreamIn(c.wire.Bytes());
        ASSERT_NE(nullptr, received);
        EXPECT_EQ(sent->GetPduType(), received->GetPduType());
        EXPECT_EQ(1u, received->GetReference());
        EXPECT_EQ(c.wire.Bytes(), StreamOut(*received));
    }
}

TEST(FtPdu, OfferLengthCountsTheSourceAsSixteenBytes) {
    CFTPduShareFileRequest offer("", "", 0, 0, 0, 0, 0, CBrenSID(0), "", 0);
    EXPECT_EQ(48u, offer.GetStreamLength());
    EXPECT_EQ(44u, StreamOut(offer).size());
}

TEST(FtPdu, FieldsReadBackThroughTheAccessors) {
    FtPduPtr pdu = StreamIn(AllTypes()[0].wire.Bytes());
    auto* offer = dynamic_cast<CFTPduShareFileRequest*>(pdu.get());
    ASSERT_NE(nullptr, offer);
    EXPECT_EQ("f.txt", offer->GetFileName());
    EXPECT_EQ("desc", offer->GetFileDescription());
    EXPECT_EQ(1000u, offer->GetFileSize());
    EXPECT_EQ(7u, offer->GetFileHandle());
    EXPECT_EQ(0x10000u, offer->GetBlockSize());
    EXPECT_EQ(1u, offer->GetStartBlockHandle());
    EXPECT_EQ(2u, offer->GetBlockCount());
    EXPECT_EQ(kPackedSource, offer->GetSrcID().GetBuffer());
    EXPECT_EQ("Ann", offer->GetUserName());

    pdu = StreamIn(AllTypes()[5].wire.Bytes());
    auto* answer = dynamic_cast<CFTPduSearchFileResponse*>(pdu.get());
    ASSERT_NE(nullptr, answer);
    EXPECT_EQ(8194, answer->GetFileType());
    EXPECT_EQ(1, answer->GetResult());

    pdu = StreamIn(AllTypes()[2].wire.Bytes());
    auto* status = dynamic_cast<CFTPduFileStatus*>(pdu.get());
    ASSERT_NE(nullptr, status);
    EXPECT_EQ("name", status->GetFileName());
    EXPECT_EQ(7u, status->GetFileHandle());
    EXPECT_EQ(3, status->GetReason());
}

TEST(FtPdu, DataThatEndsEarlyGivesNothingAndALogLine) {
    for (const FtCase& c : AllTypes()) {
        for (size_t cut = 2; cut < c.wire.Size(); ++cut) {
            SCOPED_TRACE(std::string(c.name) + " cut at " + std::to_string(cut));
            LogCapture log;
            EXPECT_EQ(nullptr, StreamIn(c.wire.Bytes(), cut));
            EXPECT_TRUE(log.InfoHas("CFTPdu::StreamFrom, get wrong data format, type=" +
                                    std::to_string(c.wire.Bytes()[0] | c.wire.Bytes()[1] << 8)));
        }
    }
}

TEST(FtPdu, UnknownOrMissingTypesGiveNothingAndALogLine) {
    struct Case {
        Bytes bytes;
        std::string logged;
    } cases[] = {
        {WireBytes().u16(4103).u32(0).Bytes(), "4103"},
        {WireBytes().u16(4096).u32(0).Bytes(), "4096"},
        {Bytes({0x03}), "0"},
        {Bytes(), "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        LogCapture log;
        EXPECT_EQ(nullptr, StreamIn(c.bytes));
        EXPECT_TRUE(log.InfoHas("CFTPdu::StreamFrom, error pdu type=" + c.logged));
    }
}

TEST(FtPdu, PeekedTypeOfAOneByteBlockIsTheNoneType) {
    Bytes one = {0x03};
    ReceivedBlock received(one);
    CRtByteStreamIntel stream(received.Block());
    LogCapture log;
    EXPECT_EQ(4096, CFTPdu::GetPduType(stream));
    EXPECT_TRUE(log.InfoHas("CFTPdu::GetPduType, can't get correct pdu type"));
}
