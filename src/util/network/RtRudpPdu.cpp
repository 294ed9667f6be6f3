/*
 * Sets up and clears the message record. Code that hands the payload on must null m_pData, or the
 * destructor destroys a payload that now belongs elsewhere.
 */
#include "util/network/RtRudpPdu.h"

#include "util/h/RtMessageBlock.h"

RtRudpPdu::RtRudpPdu() : m_pData(nullptr) { Reset(); }

RtRudpPdu::~RtRudpPdu() { Reset(); }

void RtRudpPdu::Reset() {
    m_pduType = 0;
    m_priority = 2;
    m_reliability = 0;
    m_orderingChannel = 0;
    m_resendLimit = 0;
    if (m_pData) {
        m_pData->DestroyChained();
        m_pData = nullptr;
    }
}
