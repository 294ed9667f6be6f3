/*
 * Pairs each controller PDU with the exact bytes expected for it, so that encoding and decoding
 * can each be checked against the same fixed answer. Every expected string starts with the
 * two-byte type and is put together from small wire helpers, not by the PDU classes, so a mistake
 * shared by encoder and decoder still shows. Sample builders and their byte counterparts, such as
 * Conference and ConferenceBytes, must change together. Decode covers the way back, from bytes to
 * an owned PDU.
 */
#ifndef GC_PDU_ROWS_H
#define GC_PDU_ROWS_H

// One row per controller PDU type: a value-built PDU and the bytes the protocol gives for it,
// spelled field by field from the wire layouts. The wire, round-trip and bad-input tests all
// walk this table.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Common/GcClientPdu/CGcClientPduConfPingRqst.h"
#include "Common/GcClientPdu/CGcClientPduConfPingRspn.h"
#include "Common/GcClientPdu/CGcClientPduCpRqst.h"
#include "Common/GcClientPdu/CGcClientPduCpRqst_BoxVersion.h"
#include "Common/GcClientPdu/CGcClientPduCpRqst_MultiAddress.h"
#include "Common/GcClientPdu/CGcClientPduCpRspn.h"
#include "Common/GcClientPdu/CGcClientPduCpRspn_MultiAddress.h"
#include "Common/GcClientPdu/CGcClientPduDecoder.h"
#include "Common/GcClientPdu/CGcClientPduGetClientPublicAddressRqst.h"
#include "Common/GcClientPdu/CGcClientPduGetClientPublicAddressRspn.h"
#include "Common/GcClientPdu/CGcClientPduGetPingServerAddressRqst.h"
#include "Common/GcClientPdu/CGcClientPduGetPingServerAddressRspn.h"
#include "Common/GcClientPdu/CGcClientPduImPingRqst.h"
#include "Common/GcClientPdu/CGcClientPduImPingRspn.h"
#include "Common/GcClientPdu/CGcClientPduSDGroupPingRqst.h"
#include "Common/GcClientPdu/CGcClientPduSDGroupPingRspn.h"
#include "Common/GcClientPdu/CGcClientPduWtPingRqst.h"
#include "Common/GcClientPdu/CGcClientPduWtPingRspn.h"
#include "support/BrenWire.h"

namespace gcrows {

using namespace wire;

// A row holds a recipe instead of a PDU: each call of make builds a new one that the caller owns,
// so rows can be copied and tests cannot affect each other. The bytes cover the whole message,
// including any data block at its end.
struct GcRow {
    const char* name;
    unsigned short type;
    std::function<std::unique_ptr<CGcPduBase>()> make;
    std::string bytes;
    // Bytes of a data block at the end, which GetLength does not count.
    size_t dataLength;
};

// googletest accepts only letters, digits and underscores in such names and needs them to be
// unique, which limits what a row's name may be.
inline std::string RowName(const testing::TestParamInfo<GcRow>& info) { return info.param.name; }

// Sample values and their wire forms.
inline CCmUserID User() { return CCmUserID(7, 3); }
// User() passes 7 and then 3, yet the 3 goes out first.
inline std::string UserBytes() { return Le32(3) + Le32(7); }  // site id first

// Shows up as kind 2 wherever an address is written in full.
inline TransportAddress Tcp(const char* host, unsigned short port) {
    return TransportAddress(host, port, NET_PROTOCOL_TCP);
}
// Port, host, kind: the port comes first.
inline std::string FullBytes(const std::string& host, unsigned port, unsigned kind) {
    // The rows use kind 1 for UDP, 2 for TCP and 32 for RUDP.
    return Le16(port) + Str(host) + Le32(kind);
}
// The form without the kind, used by the two ping replies. The protocol is not on the wire there,
// so it cannot be recovered from these bytes.
inline std::string ShortBytes(const std::string& host, unsigned port) {
    return Le16(port) + Str(host);
}
// Negative values travel as two's complement: -5 is written as 0xFFFFFFFB.
inline std::string I32(int value) { return Le32(static_cast<unsigned>(value)); }

// Fields not set here appear as empty strings in ConferenceBytes, so setting another one means
// changing the expected bytes too.
inline CConfDetailInfo Conference() {
    CConfDetailInfo info;
    info.m_confID = "C1";
    info.m_clusterID = "K";
    info.m_confName = "Talk";
    info.m_confPassword = "pw";
    info.m_joinBefore = 5;
    info.m_maxAttendee = 50;
    info.m_startTime = 1000;
    info.m_duration = 3600;
    info.m_serviceType = 2;
    info.m_areaCode = "86";
    info.m_siteID = 3;
    return info;
}
// Eight strings and six numbers in the description's wire order, no resources.
inline std::string ConferenceBytes() {
    // The 50 takes two bytes while the other numbers take four. The closing zero is the resource
    // count, which is present even when no resources follow.
    return Str("C1") + Str("K") + Str("Talk") + Str("pw") + Le32(5) + Le16(50) + Le32(1000) +
           Le32(3600) + Le32(2) + Str("") + Str("86") + Str("") + Str("") + Le32(3) + Le32(0);
}

// An empty server list is valid and is written as a count of 0 after the name.
inline IspPingServersInfo Isp(const char* name, std::vector<PingServerInfo> servers) {
    IspPingServersInfo isp;
    isp.m_strIspName = name;
    isp.m_servers = servers;
    return isp;
}

// The seventeen values of the connect request, the same in every row that carries them.
template <class Pdu, class... Tail>
std::unique_ptr<CGcPduBase> MakeConnectRequest(Tail&... tail) {
    // The tail is taken by non-const reference, so extra arguments must be named objects or
    // references, not temporaries. The values differ from one another, so two swapped fields would
    // change the bytes.
    return std::unique_ptr<CGcPduBase>(new Pdu(1, "a", "bb", "", "ccc", User(), "d", -5, 9, 10u,
                                               11u, 12u, "e", "ff", 15u, 16, 17u, tail...));
}
inline std::string ConnectRequestBody() {
    // Same order as the constructor arguments. The values 1, 9 and 16 take two bytes and the other
    // numbers four; the empty third string still has its place.
    return Le16(1) + Str("a") + Str("bb") + Str("") + Str("ccc") + UserBytes() + Str("d") +
           I32(-5) + Le16(9) + Le32(10) + Le32(11) + Le32(12) + Str("e") + Str("ff") + Le32(15) +
           Le16(16) + Le32(17);
}

// A data block as a sender holds it: borrowed bytes in a block of its own.
class DataBlock {
public:
    // The length comes from strlen, so the terminating zero is not part of the block: "DATA"
    // counts 4 bytes. The text must outlive the block, which string literals do.
    explicit DataBlock(const char* text)
        : m_block(static_cast<unsigned>(strlen(text)), text, 0,
                  static_cast<unsigned>(strlen(text))) {}
    // The reference is valid only while this holder lives. In the rows the holder is gone once
    // make returns, so the finished PDU is used without it.
    CRtMessageBlock& Get() { return m_block; }

private:
    CRtMessageBlock m_block;
};

// Builds a new table on each call. The types run from 10101 to 10118 with no row for 10110. Two
// requests spell their type as raw bytes: 10115 is 0x2783, so 0x83 comes before 0x27, which pins
// the byte order without the Le16 helper.
inline std::vector<GcRow> Rows() {
    return {
        {"ConnectRequest", 10101, [] { return MakeConnectRequest<CGcClientPduCpRqst>(); },
         Le16(10101) + ConnectRequestBody(), 0},
        {"ConnectReply", 10102,
         [] {
             // One TCP and one UDP address, so that a kind fixed at either value would show, and a
             // negative last number to check the sign.
             return std::unique_ptr<CGcPduBase>(new CGcClientPduCpRspn(
                 "x", "yy", Tcp("10.0.0.1", 8080), TransportAddress("h", 1, NET_PROTOCOL_UDP), -2));
         },
         Le16(10102) + Str("x") + Str("yy") + FullBytes("10.0.0.1", 8080, 2) +
             FullBytes("h", 1, 1) + I32(-2),
         0},
        {"ImPingRequest", 10103,
         [] { return std::unique_ptr<CGcPduBase>(new CGcClientPduImPingRqst("who", User())); },
         Le16(10103) + Str("who") + UserBytes(), 0},
        {"ImPingReply", 10104,
         [] {
             // The second address has no protocol and the first is TCP, yet both are written
             // alike, because this reply uses the short form.
             return std::unique_ptr<CGcPduBase>(new CGcClientPduImPingRspn(
                 3, User(), Tcp("a.example", 80), TransportAddress("b", 2, NET_PROTOCOL_NONE)));
         },
         Le16(10104) + I32(3) + UserBytes() + ShortBytes("a.example", 80) + ShortBytes("b", 2), 0},
        {"WtPingRequest", 10105,
         [] { return std::unique_ptr<CGcPduBase>(new CGcClientPduWtPingRqst("w", User())); },
         Le16(10105) + Str("w") + UserBytes(), 0},
        {"WtPingReply", 10106,
         [] {
             // An address with no host and port 0 is still written, as a zero port and an empty
             // string, so the one after it keeps its position.
             return std::unique_ptr<CGcPduBase>(new CGcClientPduWtPingRspn(
                 -1, User(), TransportAddress("", 0, NET_PROTOCOL_NONE), Tcp("c", 3)));
         },
         Le16(10106) + I32(-1) + UserBytes() + ShortBytes("", 0) + ShortBytes("c", 3), 0},
        {"MultiAddressConnectRequest", 10107,
         [] { return MakeConnectRequest<CGcClientPduCpRqst_MultiAddress>(); },
         Le16(10107) + ConnectRequestBody(), 0},
        {"MultiAddressReply", 10108,
         [] {
             // The list is preceded by its count, 2, and each entry carries its own kind. The root
             // address follows the list directly and is not counted.
             return std::unique_ptr<CGcPduBase>(new CGcClientPduCpRspn_MultiAddress(
                 "t1", "t2", {Tcp("10.0.0.1", 1), TransportAddress("s2", 2, NET_PROTOCOL_RUDP)},
                 Tcp("root", 3), 40208));
         },
         Le16(10108) + Str("t1") + Str("t2") + Le32(2) + FullBytes("10.0.0.1", 1, 2) +
             FullBytes("s2", 2, 32) + FullBytes("root", 3, 2) + I32(40208),
         0},
        {"BoxVersionConnectRequest", 10109,
         [] {
             DataBlock data("DATA");
             // Named variables because MakeConnectRequest cannot bind temporaries to its tail. The
             // numbers in the names are the positions of the constructor arguments, which differ
             // from the wire order.
             CRtString text18("r18"), text20("t20"), text21("t21");
             unsigned int value19 = 19;
             return MakeConnectRequest<CGcClientPduCpRqst_BoxVersion>(text18, value19, text20,
                                                                      text21, data.Get());
         },
         // Behind the seventeen values: arguments 20, 21, 18, 19, then the data block.
         Le16(10109) + ConnectRequestBody() + Str("t20") + Str("t21") + Str("r18") + Le32(19) +
             "DATA",
         4},
        {"ConferencePingRequest", 10111,
         [] {
             // 0x80000001 has its top bit set, so treating the word as signed or dropping that bit
             // would be noticed.
             return std::unique_ptr<CGcPduBase>(
                 new CGcClientPduConfPingRqst(1, Conference(), User(), "area-b", 0x80000001u, 77));
         },
         // The server type travels after the role word.
         Le16(10111) + ConferenceBytes() + UserBytes() + Str("area-b") + Le32(0x80000001u) +
             Le16(1) + Le32(77),
         0},
        {"ConferencePingReply", 10112,
         [] {
             // Two empty strings and a list of one: the count of 1 is still written before the
             // single address.
             return std::unique_ptr<CGcPduBase>(new CGcClientPduConfPingRspn(
                 "", "", 7, {Tcp("0.0.0.0", 9000)}, Tcp("10.1.1.1", 80), 0));
         },
         // The server id comes last although it is the third argument.
         Le16(10112) + Str("") + Str("") + Le32(1) + FullBytes("0.0.0.0", 9000, 2) +
             FullBytes("10.1.1.1", 80, 2) + I32(0) + Le32(7),
         0},
        {"GroupPingRequest", 10113,
         [] {
             // The block goes out as bare bytes with no length in front, so it has to be the last
             // thing in the message. Its 9 bytes are the row's dataLength.
             DataBlock data("GROUPDESC");
             return std::unique_ptr<CGcPduBase>(
                 new CGcClientPduSDGroupPingRqst("K", "G1", User(), "", "u2", "area", data.Get()));
         },
         Le16(10113) + Str("K") + Str("G1") + UserBytes() + Str("") + Str("u2") + Str("area") +
             "GROUPDESC",
         9},
        {"GroupPingReply", 10114,
         [] {
             // An empty list is just a count of 0, with the root address right behind it. The
             // third argument, the largest 32-bit value, is written last.
             return std::unique_ptr<CGcPduBase>(new CGcClientPduSDGroupPingRspn(
                 "g", "", 0xFFFFFFFFu, std::vector<TransportAddress>(), Tcp("r", 1), 40200));
         },
         Le16(10114) + Str("g") + Str("") + Le32(0) + FullBytes("r", 1, 2) + I32(40200) +
             Le32(0xFFFFFFFFu),
         0},
        {"PublicAddressRequest", 10115,
         [] { return std::unique_ptr<CGcPduBase>(new CGcClientPduGetClientPublicAddressRqst()); },
         Bytes({0x83, 0x27}), 0},
        {"PublicAddressReply", 10116,
         [] {
             return std::unique_ptr<CGcPduBase>(
                 new CGcClientPduGetClientPublicAddressRspn("203.0.113.7"));
         },
         Le16(10116) + Str("203.0.113.7"), 0},
        {"PingServerListRequest", 10117,
         [] { return std::unique_ptr<CGcPduBase>(new CGcClientPduGetPingServerAddressRqst()); },
         Bytes({0x85, 0x27, 0x01, 0x00, 0x00, 0x00}), 0},
        {"PingServerListReply", 10118,
         [] {
             // The first provider has two servers and the second none, so both a filled and an
             // empty list are covered. Each server is a name followed by its address text, and the
             // final 4 comes after both providers.
             return std::unique_ptr<CGcPduBase>(new CGcClientPduGetPingServerAddressRspn(
                 Isp("ISP-A",
                     {PingServerInfo("A", "10.0.0.1:9000"), PingServerInfo("B", "10.0.0.2:9000")}),
                 Isp("ISP-B", {}), 4));
         },
         Le16(10118) + Str("ISP-A") + Le32(2) + Str("A") + Str("10.0.0.1:9000") + Str("B") +
             Str("10.0.0.2:9000") + Str("ISP-B") + Le32(0) + I32(4),
         0},
    };
}

// Decodes `bytes` through the controller decoder; the holder owns the result.
inline int Decode(const std::string& bytes, CRtAutoPtr<CGcPduBase>& holder,
                  unsigned* unread = nullptr) {
    Received in(bytes);
    // Starts as a non-null dummy, so a decoder that fails without clearing its output is caught by
    // the check below. It must never be dereferenced.
    CGcPduBase* pdu = reinterpret_cast<CGcPduBase*>(1);
    int rv = CGcClientPduDecoder::DecodePdu(in.Block(), pdu);
    // Checks both directions: success must deliver a PDU and failure must leave null. EXPECT lets
    // the test go on, so the caller still gets the result code.
    EXPECT_EQ(pdu != nullptr, rv == RT_OK) << "a failed decode must leave no PDU";
    holder.ParaOut() = pdu;
    // Read after decoding, so it tells how many bytes the decoder left over. Callers that do not
    // need it pass nothing.
    if (unread) *unread = in.Unread();
    return rv;
}

}  // namespace gcrows

#endif
