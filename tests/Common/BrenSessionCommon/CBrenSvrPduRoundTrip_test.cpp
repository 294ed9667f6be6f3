// Every conference-server PDU type: encoded as a sender does, decoded by the factory into its
// own class with one reference, and encoded again to the same bytes.
#include <gtest/gtest.h>

#include <set>

#include "Common/BrenSessionCommon/CBrenSvrSessionApplicationData.h"
#include "support/BrenPduTable.h"
#include "support/BrenWire.h"

using namespace pdutable;
using namespace wire;

// Parameterized by one row per PDU kind; the row's make() returns a new PDU that the test owns.
class CBrenSvrPduRoundTrip : public testing::TestWithParam<PduRow> {};

TEST_P(CBrenSvrPduRoundTrip, FactoryMakesTheClassAndReencodesTheSameBytes) {
    std::unique_ptr<CBrenSvrPduBase> sent(GetParam().make());
    int rv = -1;
    std::string bytes = Encode(*sent, &rv);
    ASSERT_EQ(rv, RT_OK);
    // The first two bytes are the type word by which the factory chooses the class.
    ASSERT_GE(bytes.size(), 2u);

    Received in(bytes);
    CBrenSvrPduBase* raw = nullptr;
    ASSERT_EQ(CBrenSvrPduBase::DecodePdu(in.Block(), raw), RT_OK) << Hex(bytes);
    CRtAutoPtr<CBrenSvrPduBase> received;
    // ParaOut stores the pointer without adding a reference, so the holder takes over the one the
    // factory handed out and the count checked next is still 1.
    received.ParaOut() = raw;
    EXPECT_EQ(raw->GetReference(), 1u);
    // typeid demands the exact class, whereas a dynamic_cast would also accept a class derived
    // from it.
    EXPECT_EQ(typeid(*raw), *GetParam().type);
    EXPECT_EQ(in.Unread(), 0u) << "the PDU consumes exactly its bytes";
    EXPECT_EQ(raw->GetType(), sent->GetType());
    EXPECT_EQ(raw->GetsrcID(), sent->GetsrcID());
    EXPECT_EQ(raw->GetdstID(), sent->GetdstID());
    EXPECT_EQ(raw->GetDataFlag(), sent->GetDataFlag());
    EXPECT_EQ(raw->GetPriority(), sent->GetPriority());

    // Rows without the reencodes mark end here; for them only the class, the consumed length and
    // the header fields are compared.
    if (!GetParam().reencodes) return;
    int again = -1;
    EXPECT_EQ(Encode(*raw, &again), bytes);
    EXPECT_EQ(again, RT_OK);
}

INSTANTIATE_TEST_SUITE_P(EveryType, CBrenSvrPduRoundTrip, testing::ValuesIn(FactoryRows()),
                         RowName);

TEST(CBrenSvrPduRoundTrip, FactoryKnowsSixtyThreeTypeWords) {
    std::set<unsigned short> types;
    for (const PduRow& row : FactoryRows()) {
        std::unique_ptr<CBrenSvrPduBase> pdu(row.make());
        types.insert(pdu->GetType());
    }
    // The set counts a type word once however many rows share it, so a row with a new type word
    // changes this number.
    EXPECT_EQ(types.size(), 63u);
}

class CBrenSvrPduSendOnly : public testing::TestWithParam<PduRow> {};

TEST_P(CBrenSvrPduSendOnly, ClassesTheClientOnlySendsAreUnknownToTheFactory) {
    std::unique_ptr<CBrenSvrPduBase> sent(GetParam().make());
    int rv = -1;
    std::string bytes = Encode(*sent, &rv);
    ASSERT_EQ(rv, RT_OK);
    Received in(bytes);
    // A non-null start value makes the null check below prove that DecodePdu clears its output
    // when it refuses a type.
    CBrenSvrPduBase* pdu = reinterpret_cast<CBrenSvrPduBase*>(1);
    EXPECT_EQ(CBrenSvrPduBase::DecodePdu(in.Block(), pdu), BREN_SVR_PDU_UNKNOWN);
    EXPECT_EQ(pdu, nullptr);

    // The class itself still reads back what it wrote.
    std::unique_ptr<CBrenSvrPduBase> empty(GetParam().make());
    Received again(bytes);
    EXPECT_EQ(empty->Decode(again.Block()), RT_OK);
    EXPECT_EQ(Encode(*empty), bytes);
}

INSTANTIATE_TEST_SUITE_P(SendOnly, CBrenSvrPduSendOnly, testing::ValuesIn(SendOnlyRows()), RowName);

TEST(CBrenSvrPduRoundTrip, SecondSessionDataClassDecodesAsTheFactorysClass) {
    std::unique_ptr<CRtMessageBlock> payload = Payload(20);
    CBrenSvrSessionApplicationData sent(kNode, kChannel, *payload, DP_LOW, 6);
    std::string bytes = Encode(sent);
    // 32 header bytes and 20 payload bytes give 52.
    EXPECT_EQ(bytes.size(), 32 + 20u);
    Received in(bytes);
    CBrenSvrPduBase* raw = nullptr;
    ASSERT_EQ(CBrenSvrPduBase::DecodePdu(in.Block(), raw), RT_OK);
    CRtAutoPtr<CBrenSvrPduBase> received;
    received.ParaOut() = raw;
    // The class sent and the class received are different types that share one type word, so
    // receivers must cast to this one.
    CBrenSvrSessApplicationData* data = dynamic_cast<CBrenSvrSessApplicationData*>(raw);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetDataFlag(), 6u);
    EXPECT_EQ(data->GetPriority(), DP_LOW);
    EXPECT_EQ(data->GetData()->FlattenChained(), payload->FlattenChained());
}
