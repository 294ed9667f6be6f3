#ifndef RT_CONN_RLB_TCP_SEND_BUFFER_OWNER_H
#define RT_CONN_RLB_TCP_SEND_BUFFER_OWNER_H

#include <cstdint>

#include "util/h/RtConnectionInterface.h"

// What a reliable TCP send buffer reads from and tells the connection that holds it.
class IRtConnRlbTcpSendBufferOwner {
public:
    // The connection type word; its acknowledgement attribute decides the data PDU types.
    virtual uint32_t GetConnType() const = 0;
    // Acknowledged data PDUs received so far, modulo 65536: the ack every PDU carries.
    virtual uint16_t GetRecvPduCount() const = 0;
    // The ack has just been encoded for the peer, so the bytes received since it are none.
    virtual void ResetRecvBytes() = 0;
    // The TCP transport the encoded bytes go to; NULL while there is no link.
    virtual IRtTransport* GetSendTransport() = 0;

protected:
    ~IRtConnRlbTcpSendBufferOwner() {}
};

#endif
