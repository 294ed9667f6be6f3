/*
 * Puts a packet record into its empty state, both for a new record and for one going back into
 * use. Release() destroys the payload and clears the pointer, so a repeated call finds nothing
 * left to free.
 */
#include "util/network/RtRudpPacket.h"

#include "util/h/RtDebug.h"
#include "util/h/RtMessageBlock.h"

// The pointer is set to null first because Release() tests it before freeing.
RtRudpPacket::RtRudpPacket() : m_pData(nullptr) { Release(); }

RtRudpPacket::~RtRudpPacket() {
    if (m_pData) {
        RT_ERROR_TRACE_THIS("[RUDP] RtRudpPacket::~RtRudpPacket, data not null! len="
                            << m_pData->GetChainedLength());
        m_pData->DestroyChained();
        m_pData = nullptr;
    }
}

void RtRudpPacket::Release() {
    m_messageNumber = 0;
    m_priority = IRtTransport::DP_MEDIUM;
    m_reliability = RT_RUDP_UNRELIABLE;
    m_orderingChannel = 0;
    m_orderingIndex = 0;
    m_splitPacketId = 0;
    m_splitPacketIndex = 0;
    m_splitPacketCount = 0;
    m_creationTime = 0;
    m_lastSendTime = 0;
    m_sendOrder = 0;
    m_resendLimit = 0;
    m_pduType = 0;
    if (m_pData) {
        m_pData->DestroyChained();
        m_pData = nullptr;
    }
}
