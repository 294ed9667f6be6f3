#ifndef RT_RUDP_PACKET_CODER_H
#define RT_RUDP_PACKET_CODER_H

#include "util/h/RtConnectionInterface.h"
#include "util/h/RtDefines.h"

class BitStream;
struct RtRudpPacket;

// Turns one packet record into the bits of a reliable UDP datagram and back. A packet is, in
// order: PDU type (8 bits); reliability kind (3 bits); for kinds 1, 3 and 4 the ordering channel
// (5 bits) and index (16); for kinds 2, 3 and 4 the message number (16); a split bit and, when
// set, the split identifier (16), fragment index and count (compressed); the payload length
// (compressed); and, when the length is not 0, the payload from the next byte boundary. 16-bit
// fields go least significant byte first.
//
// Everything read is untrusted: the decoder refuses a field that is missing, a kind above 4, a
// fragment index not below its count and a payload length of 1500 or more, and it allocates
// the payload only once the bytes are known to be there.
//
// The coder speaks for one connection: its log lines name the connection's coder methods and
// end with the connection's address. Stateless apart from that; used on the owner's thread.
class CRtRudpPacketCoder {
public:
    enum {
        kMaxPayloadLength = 1499,  // receivers refuse anything longer
        kIpUdpHeaderBytes = 28,    // counted in a connection's maximum datagram size
    };

    explicit CRtRudpPacketCoder(const void* aOwner) : m_pOwner(aOwner) {}

    // Quiet: a malformed packet is refused without a log line; its owner counts them instead.
    void SetQuiet(bool aQuiet) { m_bQuiet = aQuiet; }

    // Appends the packet and returns the bits it took. The payload is the packet's whole chain.
    // Returns 0 and writes nothing, with a log line, for a packet no receiver would accept:
    // a kind above 4, a channel above 31, a fragment index not below its count, or a payload
    // longer than kMaxPayloadLength.
    int WriteToBitStreamFromInternalPacket(BitStream* aStream, const RtRudpPacket* aPacket) const;

    // Reads the next packet of a datagram into aPacket, which is released first; its creation
    // time becomes aTime.
    //   RT_OK                 one packet read; it owns a new payload block when it has payload.
    //   RT_ERROR_NOT_FOUND    fewer than 8 bits are left: the datagram is finished; no log,
    //                         aPacket untouched.
    //   RT_ERROR_INVALID_ARG  malformed (logged with a dump of the datagram); the rest of the
    //                         datagram must be dropped; aPacket holds no payload.
    //   RT_ERROR_OUT_OF_MEMORY  the payload block could not be made.
    RtResult CreateInternalPacketFromBitStream(BitStream* aStream, long long aTime,
                                               RtRudpPacket* aPacket) const;

    // The largest header the packet can have, in bits, without the alignment before the
    // payload. A packet counts as a fragment when its fragment count is not 0.
    static int GetBitStreamHeaderLength(const RtRudpPacket* aPacket);

    // The payload bytes such a packet may carry in one datagram of aMaxDatagramSize bytes
    // (IP and UDP headers included), at most kMaxPayloadLength; 0 when the size is too small
    // for any payload. Asked with a fragment count of 0 it is the longest message that goes
    // whole; asked with a fragment count set it is the size of every fragment but the last.
    static int GetPayloadRoom(const RtRudpPacket* aPacket, int aMaxDatagramSize);

    // Sequenced and ordered kinds carry a channel and an ordering index.
    static bool HasOrderingFields(int aReliability) {
        return aReliability == RT_RUDP_UNRELIABLE_SEQUENCED ||
               aReliability == RT_RUDP_RELIABLE_SEQUENCED ||
               aReliability == RT_RUDP_RELIABLE_ORDERED;
    }
    // Reliable kinds carry a message number and are acknowledged.
    static bool IsReliable(int aReliability) {
        return aReliability >= RT_RUDP_RELIABLE && aReliability <= RT_RUDP_RELIABLE_ORDERED;
    }

private:
    // The "read <field> failed!" line and the dump of the datagram's first 1024 bytes.
    RtResult RefuseField(const BitStream* aStream, const char* aField,
                         const RtRudpPacket* aPacket) const;

    const void* m_pOwner;
    bool m_bQuiet = false;
};

#endif
