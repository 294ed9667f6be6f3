#ifndef RT_RUDP_PDU_H
#define RT_RUDP_PDU_H

class CRtMessageBlock;

// One message handed to a reliable UDP connection and not yet turned into packets; it carries
// the message from the sending thread to the network thread. The record owns its payload until
// the network thread hands the payload on to a packet.
struct RtRudpPdu {
    RtRudpPdu();
    ~RtRudpPdu();

    RtRudpPdu(const RtRudpPdu&) = delete;
    RtRudpPdu& operator=(const RtRudpPdu&) = delete;

    // Type 0, priority 2, kind 0, channel 0, limit 0; destroys the payload.
    void Reset();

    unsigned char m_pduType;
    CRtMessageBlock* m_pData;
    unsigned m_priority;
    unsigned m_reliability;
    unsigned char m_orderingChannel;
    int m_resendLimit;
};

#endif
