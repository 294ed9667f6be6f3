/*
 * Checks how a packet record gives up its payload, once through Release and once through its
 * destructor. Both tests hand the packet a block and watch the shared count of destroyed blocks,
 * which must rise by exactly one.
 */
#include "util/network/RtRudpPacket.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/RudpWireTestUtil.h"
#include "util/h/RtMessageBlock.h"

TEST(RtRudpPacket, ReleaseClearsEveryNumberAndFreesThePayload) {
    RtRudpPacket packet;
    packet.m_messageNumber = 1;
    packet.m_priority = IRtTransport::DP_HIGH;
    packet.m_reliability = RT_RUDP_RELIABLE_ORDERED;
    packet.m_orderingChannel = 3;
    packet.m_orderingIndex = 4;
    packet.m_splitPacketId = 5;
    packet.m_splitPacketIndex = 6;
    packet.m_splitPacketCount = 7;
    packet.m_creationTime = 8;
    packet.m_lastSendTime = 9;
    packet.m_resendLimit = -1;
    packet.m_pduType = 7;
    packet.m_pData = rudpwire::Payload("abc");
    // The count is static and keeps what earlier blocks added, so only the difference counts.
    const int destroyed = CRtMessageBlock::s_block_destoycount;

    packet.Release();
    EXPECT_EQ(destroyed + 1, CRtMessageBlock::s_block_destoycount);
    EXPECT_EQ(nullptr, packet.m_pData);
    EXPECT_EQ(IRtTransport::DP_MEDIUM, packet.m_priority);
    EXPECT_EQ(RT_RUDP_UNRELIABLE, packet.m_reliability);
    // Each field was set to a non-zero value, so a single one left uncleared, such as the ordering
    // index of 4, makes the sum differ from 0.
    const long long numbers =
        packet.m_messageNumber + packet.m_orderingChannel + packet.m_orderingIndex +
        packet.m_splitPacketId + packet.m_splitPacketIndex + packet.m_splitPacketCount +
        packet.m_creationTime + packet.m_lastSendTime + packet.m_resendLimit + packet.m_pduType;
    EXPECT_EQ(0, numbers);
}

TEST(RtRudpPacket, DestroyedWithItsPayloadLogsAndFreesIt) {
    CRtMessageBlock* payload = rudpwire::Payload("hello");
    const int destroyed = CRtMessageBlock::s_block_destoycount;
    LogCapture log;
    {
        // The inner scope ends the packet's life before the count and the log are read.
        RtRudpPacket packet;
        packet.m_pData = payload;
    }
    EXPECT_EQ(destroyed + 1, CRtMessageBlock::s_block_destoycount);
    EXPECT_TRUE(log.ErrorHas("[RUDP] RtRudpPacket::~RtRudpPacket, data not null! len=5 this="))
        << log.Error();

    LogCapture quiet;
    { RtRudpPacket empty; }
    EXPECT_EQ("", quiet.Error());
}
