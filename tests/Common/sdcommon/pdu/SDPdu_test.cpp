#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "Common/sdcommon/pdu/CSDPduBase.h"
#include "SDPduTestRows.h"
#include "support/LogCapture.h"

namespace {

using sdrows::Row;

struct Deleter {
    void operator()(CSDPduBase* pdu) const { delete pdu; }
};
using PduPtr = std::unique_ptr<CSDPduBase, Deleter>;

// Every class writes the plain header, destination first, then its body in table order, and
// a decode into the class's empty object gives back the same bytes.
TEST(SDPdu, EveryClassRoundTripsWithItsExactBytes) {
    for (const Row& row : sdrows::AllRows()) {
        SCOPED_TRACE(row.name);
        PduPtr pdu(row.make());
        EXPECT_EQ(row.type, pdu->GetType());
        EXPECT_EQ(row.dataFlag, pdu->GetDataFlag());
        EXPECT_EQ(row.dataFlag == 5, pdu->IsDataPdu());
        int rv = -1;
        std::string bytes = wire::Encode(*pdu, &rv);
        ASSERT_EQ(0, rv);
        EXPECT_EQ(wire::Hex(sdrows::HeaderOf(row) + row.body), wire::Hex(bytes));
        // The node-info update reserves enough for any of its types.
        if (!pdu->IsDataPdu() && row.type != 411) {
            EXPECT_EQ(pdu->GetLength(), bytes.size());
        }

        wire::Received received(bytes);
        PduPtr back(row.empty());
        ASSERT_EQ(0, back->Decode(received.Block()));
        EXPECT_EQ(0u, received.Unread());
        EXPECT_EQ(wire::Hex(bytes), wire::Hex(wire::Encode(*back)));
        if (!row.src0) {
            EXPECT_EQ(sdrows::Src(), back->GetsrcID());
            EXPECT_EQ(sdrows::Dst(), back->GetdstID());
            EXPECT_EQ(static_cast<long long>(sdrows::kDstVip), back->GetdstID().GetVirtualIP());
        }
    }
}

// A message that ends before any field its class lists fails, whatever the cut.
TEST(SDPdu, EveryCutShortMessageFails) {
    for (const Row& row : sdrows::AllRows()) {
        SCOPED_TRACE(row.name);
        PduPtr pdu(row.make());
        std::string bytes = wire::Encode(*pdu);
        size_t fixed = pdu->IsDataPdu() ? pdu->GetLength() : bytes.size();
        for (size_t cut = 0; cut < fixed; ++cut) {
            wire::Received received(bytes.substr(0, cut));
            PduPtr back(row.empty());
            int rv = back->Decode(received.Block());
            EXPECT_TRUE(rv == 10001 || (row.type == 431 && rv == 10015))
                << "cut at " << cut << " answered " << rv;
        }
    }
}

TEST(SDPdu, FactoryMakesTheReceivableTypesAndRefusesTheOthers) {
    for (const Row& row : sdrows::AllRows()) {
        SCOPED_TRACE(row.name);
        PduPtr pdu(row.make());
        std::string bytes = wire::Encode(*pdu);
        wire::Received received(bytes);
        LogCapture log;
        CSDPduBase* decoded = reinterpret_cast<CSDPduBase*>(1);
        int rv = CSDPduBase::DecodePdu(received.Block(), decoded);
        if (row.factoryMakes) {
            ASSERT_EQ(0, rv);
            ASSERT_NE(nullptr, decoded);
            EXPECT_EQ(row.type, decoded->GetType());
            EXPECT_EQ(wire::Hex(bytes), wire::Hex(wire::Encode(*decoded)));
            EXPECT_EQ(0u, decoded->ReleaseReference());
        } else {
            EXPECT_EQ(10001, rv);
            EXPECT_EQ(nullptr, decoded);
            EXPECT_TRUE(log.ErrorHas("CSDPduBase::DecodePdu, no such pdu, type=" +
                                     std::to_string(row.type)));
        }
    }
}

TEST(SDPdu, FactoryRefusesShortAndUnknownInput) {
    struct Case {
        const char* name;
        std::string bytes;
        int result;
        const char* line;
    } cases[] = {
        {"one byte", wire::Bytes({0x94}), 10001, "no such pdu, type=0"},
        {"type 415", wire::Header(415), 10001, "no such pdu, type=415"},
        {"type 424", wire::Header(424), 10001, "no such pdu, type=424"},
        {"404 one byte short", wire::Header(404) + wire::Le32(1) + wire::Le32(2), 10001,
         "CSDPduBase::DecodePdu, decode pdu failed, pduType=404"},
        {"409 count beyond the data",
         wire::Header(409) + wire::Le32(1) + wire::Le32(1) + wire::Le32(0) +
             wire::Le32(0x40000000) + wire::Le32(7),
         10001, "decode pdu failed, pduType=409"},
        {"408 count beyond the data",
         wire::Header(408) + wire::Sid(0) + wire::Le32(1) + wire::Le32(2) + wire::Le16(0xFFFF),
         10001, "decode pdu failed, pduType=408"},
        {"410 count beyond the descriptions",
         wire::Header(410) + wire::Le32(3) + wire::Encode(tagFileInfo()) +
             wire::Encode(tagFileInfo()),
         10001, "decode pdu failed, pduType=410"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned short type = 0xFFFF;
        wire::Received peeked(c.bytes);
        int peek = CSDPduBase::PeekType(peeked.Block(), type);
        unsigned expectedType = c.bytes.size() < 2
                                    ? 0
                                    : static_cast<unsigned char>(c.bytes[0]) |
                                          static_cast<unsigned char>(c.bytes[1]) << 8;
        EXPECT_EQ(expectedType, type);
        EXPECT_EQ(c.bytes.size() < 2, peek != 0);
        EXPECT_EQ(c.bytes.size(), peeked.Unread());

        wire::Received received(c.bytes);
        LogCapture log;
        CSDPduBase* pdu = reinterpret_cast<CSDPduBase*>(1);
        EXPECT_EQ(c.result, CSDPduBase::DecodePdu(received.Block(), pdu));
        EXPECT_EQ(nullptr, pdu);
        EXPECT_TRUE(log.ErrorHas(c.line)) << log.Error();
    }
}

TEST(SDPdu, DataPiecesTellWhetherTheyEndTheBlock) {
    struct Case {
        unsigned blockLen, pos, dataLen;
        bool complete;
    } cases[] = {{10000, 8192, 1808, true},
                 {10000, 8192, 1000, false},
                 {0, 0, 0, true},
                 {6144, 0, 6144, true},
                 {0xFFFFFFFF, 0xFFFFFFFF, 1, false}};
    for (const Case& c : cases) {
        auto data = sdrows::DataBlock(std::string(c.dataLen, 'd'));
        CSDDataPullRspn pdu(sdrows::Src(), sdrows::Dst(), 1, 2, c.blockLen, c.pos,
                            c.dataLen ? data.get() : nullptr);
        EXPECT_EQ(c.dataLen, pdu.GetDataLen());
        EXPECT_EQ(c.complete, pdu.IsComplete()) << c.blockLen << " " << c.pos << " " << c.dataLen;
    }

    // Nothing after the four fields: no data, and still a good decode.
    wire::Received bare(wire::Header(405, wire::Sid(0), wire::Sid(0), 5) + wire::Le32(1) +
                        wire::Le32(2) + wire::Le32(3) + wire::Le32(0));
    CSDDataPullRspn empty;
    EXPECT_EQ(0, empty.Decode(bare.Block()));
    EXPECT_EQ(0u, empty.GetDataLen());
    EXPECT_EQ(nullptr, empty.GetData());
}

// The block data crosses encode and decode by reference to the same buffer.
TEST(SDPdu, DataIsSharedNotCopied) {
    auto data = sdrows::DataBlock(std::string(4096, 'x'));
    const char* bytes = data->GetTopLevelReadPtr();
    CSDDataPullRspn pdu(sdrows::Src(), sdrows::Dst(), 1, 2, 4096, 0, data.get());
    ASSERT_NE(nullptr, pdu.GetData());
    EXPECT_EQ(bytes, pdu.GetData()->GetTopLevelReadPtr());

    CRtMessageBlock message(pdu.GetLength());
    ASSERT_EQ(0, pdu.Encode(message));
    ASSERT_NE(nullptr, message.GetNext());
    EXPECT_EQ(bytes, message.GetNext()->GetTopLevelReadPtr());
    EXPECT_EQ(48u + 4096, message.GetChainedLength());

    // A received message in an owned buffer, split after the fields.
    CRtString flat = message.FlattenChained();
    CRtMessageBlock received(static_cast<unsigned>(flat.size()));
    received.Write(flat.data(), static_cast<unsigned>(flat.size()));
    const char* receivedData = received.GetTopLevelReadPtr() + 48;
    CSDDataPullRspn back;
    ASSERT_EQ(0, back.Decode(received));
    ASSERT_EQ(4096u, back.GetDataLen());
    EXPECT_EQ(receivedData, back.GetData()->GetTopLevelReadPtr());
    EXPECT_EQ(0u, received.GetChainedLength());
}

TEST(SDPdu, SendItemChecksItsDataAndStartsAtTheSendPosition) {
    auto data = sdrows::DataBlock(std::string(4096, 'a') + std::string(100, 'b'));
    CSDDataSendItem item(sdrows::Src(), sdrows::Dst(), 1, 2, 4196, SD_PRIORITY_NORMAL, 100, 4096,
                         data.get());
    EXPECT_FALSE(item.IsUrgent());
    std::string bytes = wire::Encode(item);
    // The constructor's send length lands in the last field, its position before it.
    EXPECT_EQ(wire::Hex(wire::Le32(4096) + wire::Le32(100)), wire::Hex(bytes.substr(46, 8)));

    wire::Received received(bytes);
    CSDDataSendItem back;
    ASSERT_EQ(0, back.Decode(received.Block()));
    EXPECT_EQ(4096u, back.sendPos);
    EXPECT_EQ(100u, back.m_sendLen);
    EXPECT_EQ(std::string(100, 'b'), std::string(back.GetData()->FlattenChained()));

    struct Case {
        const char* name;
        unsigned sendPos, sendLen, dataLen;
    } shortCases[] = {{"no data", 0, 10, 0},
                      {"less than the send length", 0, 4096, 4095},
                      {"send position past the data", 4000, 200, 4100},
                      {"wrapping sum", 0xFFFFFFFF, 2, 1}};
    for (const Case& c : shortCases) {
        SCOPED_TRACE(c.name);
        std::string msg = wire::Header(431, wire::Sid(0), wire::Sid(0), 5) + wire::Le32(1) +
                          wire::Le32(2) + wire::Le32(4196) + wire::Le16(2) + wire::Le32(c.sendPos) +
                          wire::Le32(c.sendLen) + std::string(c.dataLen, 'z');
        wire::Received in(msg);
        LogCapture log;
        CSDDataSendItem decoded;
        EXPECT_EQ(10015, decoded.Decode(in.Block()));
        EXPECT_TRUE(log.ErrorHas(
            "Assert failed: m_blockData && m_blockData->GetChainedLength() >=m_sendLen"));
    }
}

TEST(SDPdu, SizesFollowTheirVariableParts) {
    SDDataAddressItem none[1];
    EXPECT_EQ(54u,
              wire::Encode(CSDDataInfoNotify(sdrows::Src(), sdrows::Dst(), 1, 2, 0, none)).size());
    const std::map<std::string, size_t> sizes = {
        {"DataInfoNotify", 114},     {"NodeInfoUpdateNodeId", 45}, {"NodeInfoUpdateStatus", 49},
        {"NodeInfoUpdateFlows", 87}, {"FileInfoRqst", 52},         {"FileInfoRspn", 56},
        {"DataPullRspnFail", 56},    {"DataPushConfirm", 56},      {"DataPullRqst", 41},
        {"DataPullAbort", 44},       {"DataPushAbort", 44}};
    for (const Row& row : sdrows::AllRows()) {
        auto expected = sizes.find(row.name);
        if (expected == sizes.end()) continue;
        PduPtr pdu(row.make());
        EXPECT_EQ(expected->second, wire::Encode(*pdu).size()) << row.name;
    }

    CSDDataOwnnNotify owned(sdrows::Src(), sdrows::Dst(), 1, 1, 0);
    owned.AddBlock(7);
    owned.AddBlock(7);
    wire::Received received(wire::Encode(owned));
    CSDDataOwnnNotify back;
    ASSERT_EQ(0, back.Decode(received.Block()));
    unsigned id = 99;
    EXPECT_EQ(0, back.GetBlockID(1, id));
    EXPECT_EQ(7u, id);
    id = 99;
    EXPECT_EQ(10001, back.GetBlockID(2, id));
    EXPECT_EQ(99u, id);
    std::vector<unsigned> ids = {1, 2, 3};
    owned.SetBlocks(ids);
    EXPECT_EQ(48u + 12, wire::Encode(owned).size());
}

TEST(SDPdu, AStringOfMaximalLengthFailsBothWays) {
    CSDNodeAuthRspn pdu(sdrows::Src(), sdrows::Dst(), CRtString(std::string(0x7FFF, 'g')), 0,
                        TransportAddress());
    CRtMessageBlock block(pdu.GetLength());
    EXPECT_EQ(10001, pdu.Encode(block));

    wire::Received received(wire::Header(417) + wire::Le16(0x7FFF) + std::string(0x7FFF, 'g') +
                            wire::Le32(0) + wire::Str("") + wire::Le16(0) + wire::Bytes({0}));
    CSDNodeAuthRspn back;
    EXPECT_EQ(10001, back.Decode(received.Block()));
}

TEST(SDPdu, CountersReportMadeAndDestroyedObjects) {
    int made = CSDPduBase::s_pdu_createcount.load();
    int gone = CSDPduBase::s_pdu_destoycount.load();
    {
        CSDDataPullRqst a, b;
        { CSDDataPullAbort c; }
        CSDDataPullRqst* d = new CSDDataPullRqst();
        delete d;
        char expected[64];
        snprintf(expected, sizeof(expected), " [sd pdu c-%d d-%d]", made + 4, gone + 2);
        EXPECT_EQ(expected, CSDPduBase::GetStatisticsTraceInfo());
    }
    EXPECT_EQ(gone + 4, CSDPduBase::s_pdu_destoycount.load());
}

}  // namespace
