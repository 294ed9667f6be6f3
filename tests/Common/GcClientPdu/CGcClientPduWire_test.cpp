// The controller PDUs on the wire: each type encodes to the bytes its layout gives, exactly
// GetLength() of them before any data block, and those bytes decode back into the same class,
// which encodes them again unchanged. The replies the pings read are checked field by field.
#include <gtest/gtest.h>

#include <typeinfo>

#include "Common/GcClientPdu/CGcTransportAddressCodec.h"
#include "support/GcPduRows.h"

using namespace gcrows;

// Each row brings a factory, the type word, the expected bytes and the size of its data block, so
// the fixture needs no state. The plain TESTs below share the suite name without deriving from
// this class; gtest lists the parameterized ones under the EveryType/ prefix, which keeps the two
// suites apart.
class GcClientPduWire : public testing::TestWithParam<GcRow> {};

TEST_P(GcClientPduWire, EncodesToTheLayoutsBytesAndGetLengthCountsAllButTheDataBlock) {
    std::unique_ptr<CGcPduBase> pdu = GetParam().make();
    EXPECT_EQ(pdu->GetType(), GetParam().type);
    int rv = -1;
    std::string bytes = Encode(*pdu, &rv);
    EXPECT_EQ(rv, RT_OK);
    EXPECT_EQ(Hex(bytes), Hex(GetParam().bytes));
    // The bytes of a linked data block are in the encoded message but not in GetLength(). For the
    // group ping request, whose block is the nine bytes GROUPDESC, the expected value is the row's
    // size less nine.
    EXPECT_EQ(pdu->GetLength(), GetParam().bytes.size() - GetParam().dataLength);
}

TEST_P(GcClientPduWire, DecodesIntoItsOwnClassAndEncodesTheSameBytesAgain) {
    std::unique_ptr<CGcPduBase> original = GetParam().make();
    CRtAutoPtr<CGcPduBase> decoded;
    unsigned unread = 0;
    ASSERT_EQ(Decode(GetParam().bytes, decoded, &unread), RT_OK);
    EXPECT_EQ(unread, 0u) << "the decoder consumes the whole message";
    EXPECT_EQ(decoded->GetReference(), 1u) << "one reference, the caller's";
    EXPECT_EQ(decoded->GetType(), GetParam().type);
    const CGcPduBase& decodedPdu = *decoded.Get();
    const CGcPduBase& originalPdu = *original;
    // typeid gives the dynamic class here because it is applied to references to polymorphic
    // objects; applied to the pointers it would compare the static type and pass whatever class
    // was decoded.
    EXPECT_EQ(typeid(decodedPdu), typeid(originalPdu));
    EXPECT_EQ(Hex(Encode(*decoded.Get())), Hex(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(EveryType, GcClientPduWire, testing::ValuesIn(Rows()), RowName);

namespace {

// A wrong class records a failure and yields a default-built PDU, so the caller's field checks go
// on without a null dereference. EXPECT is used since ASSERT cannot return from a function with a
// result. The reference points into the held object, so the holder must outlive it.
template <class Pdu>
const Pdu& As(const CRtAutoPtr<CGcPduBase>& holder) {
    const Pdu* pdu = dynamic_cast<const Pdu*>(holder.Get());
    EXPECT_NE(pdu, nullptr);
    static const Pdu empty;
    return pdu ? *pdu : empty;
}

// Returns the first row of that type. A type without a row fails the test and gives an empty
// string, so the caller goes on with no bytes.
std::string RowBytes(unsigned short type) {
    for (const GcRow& row : Rows())
        if (row.type == type) return row.bytes;
    ADD_FAILURE() << "no row for " << type;
    return std::string();
}

}  // namespace

TEST(GcClientPduWire, RequestsTheClientSendsAreTheDocumentedBytes) {
    // The public-address request is the type word alone; the ping-server list request asks
    // for all servers unless told otherwise.
    EXPECT_EQ(Hex(Encode(CGcClientPduGetClientPublicAddressRqst())), "83 27");
    EXPECT_EQ(Hex(Encode(CGcClientPduGetPingServerAddressRqst())), "85 27 01 00 00 00");
    EXPECT_EQ(Hex(Encode(CGcClientPduGetPingServerAddressRqst(0))), "85 27 00 00 00 00");
    EXPECT_EQ(CGcClientPduGetPingServerAddressRqst().GetAllSvr(), 1);
}

TEST(GcClientPduWire, ConferencePingReplyIsReadThroughItsAccessors) {
    CRtAutoPtr<CGcPduBase> holder;
    ASSERT_EQ(Decode(RowBytes(10112), holder), RT_OK);
    const auto& reply = As<CGcClientPduConfPingRspn>(holder);
    EXPECT_EQ(reply.GetJoinResult(), 0);
    EXPECT_EQ(reply.GetServerID(), 7u);
    ASSERT_EQ(reply.GetServerAddRess().size(), 1u);
    EXPECT_TRUE(reply.GetServerAddRess()[0] == Tcp("0.0.0.0", 9000));
    EXPECT_TRUE(reply.GetRootSvrAddRess() == Tcp("10.1.1.1", 80));
}

TEST(GcClientPduWire, ReplyWithAnEmptyServerListStillCarriesTheRoot) {
    CGcClientPduConfPingRspn sent("", "", 9, std::vector<TransportAddress>(), Tcp("root", 1), 0);
    std::string bytes = Encode(sent);
    // The wire order is not the constructor's: the server id 9 is passed third but written last,
    // after the join result. The zero count is followed directly by the root address, so a reader
    // must not skip the root when the list is empty.
    EXPECT_EQ(Hex(bytes), Hex(Le16(10112) + Str("") + Str("") + Le32(0) + FullBytes("root", 1, 2) +
                              I32(0) + Le32(9)));
    CRtAutoPtr<CGcPduBase> holder;
    ASSERT_EQ(Decode(bytes, holder), RT_OK);
    const auto& reply = As<CGcClientPduConfPingRspn>(holder);
    EXPECT_TRUE(reply.GetServerAddRess().empty());
    EXPECT_TRUE(reply.GetRootSvrAddRess() == Tcp("root", 1));
    EXPECT_EQ(reply.GetServerID(), 9u);
}

TEST(GcClientPduWire, GroupPingReplyIsReadThroughTheConferencePingReplysAccessors) {
    CRtAutoPtr<CGcPduBase> holder;
    ASSERT_EQ(Decode(RowBytes(10114), holder), RT_OK);
    const auto& reply = As<CGcClientPduSDGroupPingRspn>(holder);
    EXPECT_EQ(reply.GetType(), 10114);
    EXPECT_EQ(reply.GetJoinResult(), 40200);
    EXPECT_EQ(reply.GetServerID(), 0xFFFFFFFFu);
    EXPECT_TRUE(reply.GetServerAddRess().empty());
}

TEST(GcClientPduWire, Type10110DecodesAsTheMultiAddressReplyAndKeepsItsTypeWord) {
    std::string bytes = Le16(10110) + RowBytes(10108).substr(2);
    CRtAutoPtr<CGcPduBase> holder;
    ASSERT_EQ(Decode(bytes, holder), RT_OK);
    const CGcPduBase& held = *holder.Get();
    EXPECT_EQ(typeid(held), typeid(CGcClientPduCpRspn_MultiAddress));
    const auto& reply = As<CGcClientPduCpRspn_MultiAddress>(holder);
    EXPECT_EQ(reply.GetType(), 10110);
    EXPECT_EQ(reply.GetJoinResult(), 40208);
    ASSERT_EQ(reply.GetServerAddRess().size(), 2u);
    EXPECT_TRUE(reply.GetServerAddRess()[1] == TransportAddress("s2", 2, NET_PROTOCOL_RUDP));
    EXPECT_TRUE(reply.GetRootSvrAddRess() == Tcp("root", 3));
    // The type word is kept in the object; were it fixed by the class, both types could not come
    // back with their own word.
    EXPECT_EQ(Hex(Encode(reply)), Hex(bytes));
}

TEST(GcClientPduWire, ConferencePingRequestReportsTheHostBitAndEveryField) {
    CRtAutoPtr<CGcPduBase> holder;
    ASSERT_EQ(Decode(RowBytes(10111), holder), RT_OK);
    const auto& request = As<CGcClientPduConfPingRqst>(holder);
    // The top bit marks the host and GetRole() returns it along with the rest, so code comparing
    // the role with a small number must mask that bit first.
    EXPECT_EQ(request.GetRole(), 0x80000001u);
    EXPECT_NE(request.IsHost(), 0u);
    EXPECT_EQ(request.GetServerType(), 1);
    EXPECT_EQ(request.GetMainConferenceServerID(), 77u);
    EXPECT_TRUE(request.GetUserID() == User());
    EXPECT_EQ(request.GetUserArea(), "area-b");
    EXPECT_EQ(request.GetConfDetailInfo().m_confID, "C1");
    EXPECT_EQ(request.GetConfDetailInfo().m_confPassword, "pw");
    EXPECT_EQ(request.GetConfDetailInfo().m_siteID, 3u);

    // All bits but the top one are set, so a host test that looked at a lower bit would fail here.
    CGcClientPduConfPingRqst guest(1, Conference(), User(), "", 0x7FFFFFFFu, 0);
    EXPECT_EQ(guest.IsHost(), 0u);
}

TEST(GcClientPduWire, PublicAddressAndPingServerRepliesAreReadThroughTheirAccessors) {
    CRtAutoPtr<CGcPduBase> address;
    ASSERT_EQ(Decode(RowBytes(10116), address), RT_OK);
    EXPECT_EQ(As<CGcClientPduGetClientPublicAddressRspn>(address).GetClientPubAddr(),
              "203.0.113.7");

    CRtAutoPtr<CGcPduBase> servers;
    ASSERT_EQ(Decode(RowBytes(10118), servers), RT_OK);
    const IspPingServersInfo& isp =
        As<CGcClientPduGetPingServerAddressRspn>(servers).GetSelfIspSvrs();
    EXPECT_EQ(isp.m_strIspName, "ISP-A");
    ASSERT_EQ(isp.m_servers.size(), 2u);
    EXPECT_TRUE(isp.m_servers[0] == PingServerInfo("A", "10.0.0.1:9000"));
    EXPECT_TRUE(isp.m_servers[1] == PingServerInfo("B", "10.0.0.2:9000"));
}

TEST(GcClientPduWire, ShortAddressesDropTheKindWhateverTheSenderHad) {
    CRtMessageBlock block(64);
    {
        CRtByteStreamIntel out(block);
        CGcTransportAddressCodec::WriteShort(out, TransportAddress("h", 5, NET_PROTOCOL_SSL));
        CGcTransportAddressCodec::WriteFull(out, TransportAddress("h", 5, NET_PROTOCOL_SSL));
    }
    EXPECT_EQ(Hex(block.FlattenChained()), Hex(ShortBytes("h", 5) + FullBytes("h", 5, 16)));
    // The old value has a TCP kind, so the check below shows that a short read resets the kind to
    // none instead of leaving what was there.
    TransportAddress shortForm(Tcp("old", 1)), fullForm;
    CRtByteStreamIntel in(block);
    CGcTransportAddressCodec::ReadShort(in, shortForm);
    CGcTransportAddressCodec::ReadFull(in, fullForm);
    ASSERT_TRUE(in.IsGood());
    EXPECT_TRUE(shortForm == TransportAddress("h", 5, NET_PROTOCOL_NONE));
    EXPECT_TRUE(fullForm == TransportAddress("h", 5, NET_PROTOCOL_SSL));
}

TEST(GcClientPduWire, DataBlockIsCopiedAtConstructionAndLinkedBehindTheFields) {
    // The sender's block owns its bytes and writes over them after the PDU was built.
    CRtMessageBlock data(16);
    ASSERT_EQ(data.Write("GROUPDESC", 9), RT_OK);
    CGcClientPduSDGroupPingRqst pdu("K", "G1", User(), "", "u2", "area", data);
    // Were the PDU still using the sender's buffer, the encoded block would end in XROUPDESC and
    // the comparison at the end would fail.
    data.GetTopLevelReadPtr()[0] = 'X';

    // Sized for the fields alone, with no room for the data. A sender must therefore send the
    // whole chain, as the top-level block on its own lacks the nine data bytes.
    CRtMessageBlock block(pdu.GetLength());
    ASSERT_EQ(pdu.Encode(block), RT_OK);
    EXPECT_EQ(block.GetTopLevelLength(), pdu.GetLength()) << "the fields fill the block";
    ASSERT_NE(block.GetNext(), nullptr) << "the data block is linked, not copied in";
    EXPECT_EQ(block.FlattenChained(), RowBytes(10113));
}
