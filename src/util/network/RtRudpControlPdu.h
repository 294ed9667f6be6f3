#ifndef RT_RUDP_CONTROL_PDU_H
#define RT_RUDP_CONTROL_PDU_H

#include <cstring>

#include "util/h/RtMessageBlock.h"

// The two-byte control datagrams of the reliable UDP handshake and the payloads of its connect
// request and response.
namespace RtRudpControlPdu {

const unsigned kControlLength = 2;
const unsigned char kSync[kControlLength] = {0x00, 0xFF};
const unsigned char kReset[kControlLength] = {0x05, 0xFF};
const unsigned char kIgnored[kControlLength] = {0x09, 0xFF};

const unsigned kConnectRequestLength = 11;
const unsigned char kVersion = 1;
const unsigned kMagic = 0x12345678;
const unsigned char kResultAccepted = 0;
const unsigned char kResultRefused = 53;

// Whether aData is exactly the control datagram aPdu.
inline bool Is(const CRtMessageBlock& aData, const unsigned char (&aPdu)[kControlLength]) {
    unsigned char bytes[kControlLength];
    return aData.GetChainedLength() == kControlLength &&
           aData.Peek(bytes, kControlLength) == RT_OK && memcmp(bytes, aPdu, kControlLength) == 0;
}

}  // namespace RtRudpControlPdu

#endif
