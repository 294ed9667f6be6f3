#include <gtest/gtest.h>

#include <cstring>

#include "Common/sdcommon/pdu/CFlowsStatistics.h"
#include "Common/sdcommon/pdu/SDDataAddressItem.h"
#include "Common/sdcommon/pdu/tagFileInfo.h"
#include "h/sharedata/CSDGroupInfo.h"
#include "support/BrenWire.h"

namespace {

_GUID SampleGuid() {
    _GUID id;
    id.Data1 = 0x01020304;
    id.Data2 = 0x0506;
    id.Data3 = 0x0708;
    for (int i = 0; i < 8; ++i) id.Data4[i] = static_cast<unsigned char>(0xA0 + i);
    return id;
}

std::string GuidWire() {
    return wire::Le32(0x01020304) + wire::Le16(0x0506) + wire::Le16(0x0708) +
           wire::Bytes({0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7});
}

tagFileInfo SampleFileInfo(const std::string& name) {
    tagFileInfo info;
    info.fileHandle = 0x0A0B0C0D;
    info.fileID = SampleGuid();
    info.fileName = name;
    info.flag = tagFileInfo::FFLAG_DATED;
    info.blockBeg = 7;
    info.blockNum = 300;
    return info;
}

TEST(SDRecords, FileInfoIsItsFieldsInOrderAndComesBackWhole) {
    for (const std::string& name : {std::string(), std::string("page-10.png")}) {
        tagFileInfo info = SampleFileInfo(name);
        std::string bytes = wire::Encode(info);
        EXPECT_EQ(34 + name.size(), bytes.size());
        EXPECT_EQ(info.GetLength(), bytes.size());
        EXPECT_EQ(wire::Hex(wire::Le32(0x0A0B0C0D) + GuidWire() + wire::Str(name) + wire::Le32(2) +
                            wire::Le32(7) + wire::Le32(300)),
                  wire::Hex(bytes));

        wire::Received received(bytes);
        tagFileInfo back;
        ASSERT_EQ(0, back.Decode(received.Block()));
        EXPECT_EQ(0u, received.Unread());
        EXPECT_EQ(bytes, wire::Encode(back));
        EXPECT_EQ(0, memcmp(&info.fileID, &back.fileID, sizeof(_GUID)));
    }
}

TEST(SDRecords, FileInfoAttributesAreOredIn) {
    tagFileInfo info;
    info.AddAttribute(tagFileInfo::FFLAG_TEMPORARY);
    info.AddAttribute(tagFileInfo::FFLAG_PERMANENT);
    EXPECT_EQ(5u, info.flag);
}

TEST(SDRecords, GroupInfoCarriesEveryFieldButTheClusterIdWithATwoByteFileMode) {
    CSDGroupInfo info(CRtString("conf-1"));
    info.m_value = 300;
    info.m_groupName = "Weekly";
    info.m_p2p = 1;
    info.m_clusterID = "cluster";
    info.m_area = "eu";
    info.m_spareText = "x";
    std::string bytes = wire::Encode(info);
    EXPECT_EQ(wire::Hex(wire::Str("conf-1") + wire::Le16(300) + wire::Str("Weekly") +
                        wire::Le32(1) + wire::Str("eu") + wire::Str("x")),
              wire::Hex(bytes));
    EXPECT_EQ(14u + 6 + 6 + 2 + 1, bytes.size());

    wire::Received received(bytes);
    CSDGroupInfo back(CRtString("old"));
    back.m_clusterID = "kept";
    ASSERT_EQ(0, back.Decode(received.Block()));
    EXPECT_EQ("conf-1", back.m_groupID);
    EXPECT_EQ(300u, back.m_value);
    EXPECT_EQ("Weekly", back.m_groupName);
    EXPECT_EQ(1, back.m_p2p);
    EXPECT_EQ("eu", back.m_area);
    EXPECT_EQ("x", back.m_spareText);
    EXPECT_EQ("kept", back.m_clusterID);
}

TEST(SDRecords, AddressItemWritesItsPortBeforeItsHost) {
    SDDataAddressItem item;
    item.nodeID = CBrenSID(0x01100203);
    item.authorized = 1;
    item.address = TransportAddress("10.0.0.5", 7001, NET_PROTOCOL_TCP);
    std::string bytes = wire::Encode(item);
    EXPECT_EQ(wire::Hex(wire::Sid(0x01100203) + wire::Le32(1) + wire::Le16(7001) +
                        wire::Str("10.0.0.5") + wire::Bytes({NET_PROTOCOL_TCP})),
              wire::Hex(bytes));
    EXPECT_EQ(21u + 8, bytes.size());

    wire::Received received(bytes);
    SDDataAddressItem back;
    ASSERT_EQ(0, back.Decode(received.Block()));
    EXPECT_TRUE(back.address == item.address);
    EXPECT_EQ(1, back.authorized);
    EXPECT_EQ(item.nodeID, back.nodeID);
}

TEST(SDRecords, FlowsAreFortyBytesOfCountersInOrder) {
    CFlowsStatistics flows;
    flows.m_p2pSend = 1;
    flows.m_svrSend = 2;
    flows.m_p2pRecv = 3;
    flows.m_svrRecv = 4;
    flows.m_pkgCmd = 5;
    flows.m_pkgDat = 6;
    std::string bytes = wire::Encode(flows);
    EXPECT_EQ(wire::Hex(wire::Le64(1) + wire::Le64(2) + wire::Le64(3) + wire::Le64(4) +
                        wire::Le32(5) + wire::Le32(6)),
              wire::Hex(bytes));

    wire::Received received(bytes);
    CFlowsStatistics back;
    ASSERT_EQ(0, back.Decode(received.Block()));
    EXPECT_EQ(bytes, wire::Encode(back));
    EXPECT_EQ(" [p2p send=1, recv=3] [svr send=2, recv=4; pkg cmd=5, dat=6] ", back.GetDumpInfo());

    back += flows;
    EXPECT_EQ(2, back.m_p2pSend);
    EXPECT_EQ(12, back.m_pkgDat);
}

// Every record answers a short read with 10001 at any cut.
TEST(SDRecords, EveryCutShortRecordFails) {
    CSDGroupInfo group(CRtString("g"));
    group.m_groupName = "n";
    SDDataAddressItem item;
    item.address.m_strHost = "h";
    const std::string encoded[] = {wire::Encode(SampleFileInfo("name")), wire::Encode(group),
                                   wire::Encode(item), wire::Encode(CFlowsStatistics())};
    for (int which = 0; which < 4; ++which) {
        const std::string& bytes = encoded[which];
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            wire::Received received(bytes.substr(0, cut));
            int rv = 0;
            switch (which) {
                case 0: {
                    tagFileInfo v;
                    rv = v.Decode(received.Block());
                    break;
                }
                case 1: {
                    CSDGroupInfo v;
                    rv = v.Decode(received.Block());
                    break;
                }
                case 2: {
                    SDDataAddressItem v;
                    rv = v.Decode(received.Block());
                    break;
                }
                default: {
                    CFlowsStatistics v;
                    rv = v.Decode(received.Block());
                    break;
                }
            }
            EXPECT_EQ(10001, rv) << "record " << which << " cut at " << cut;
        }
    }
}

TEST(SDRecords, StringsOfMaximalLengthFailBothWays) {
    tagFileInfo info = SampleFileInfo(std::string(0x7FFF, 'n'));
    CRtMessageBlock block(info.GetLength());
    EXPECT_EQ(10001, info.Encode(block));

    std::string bytes = wire::Le32(1) + GuidWire() + wire::Le16(0x7FFF) + std::string(0x7FFF, 'n') +
                        wire::Zeros(12);
    wire::Received received(bytes);
    tagFileInfo back;
    EXPECT_EQ(10001, back.Decode(received.Block()));
}

}  // namespace
