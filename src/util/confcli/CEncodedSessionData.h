#ifndef C_ENCODED_SESSION_DATA_H
#define C_ENCODED_SESSION_DATA_H

#include "Common/BrenSessionCommon/CBrenSvrSessApplicationData.h"
#include "util/h/RtMessageBlock.h"

// One packet as a session application-data PDU, encoded, the way the media send buffers hold
// it. The caller's bytes are copied once, into the PDU's payload; the encoded block links that
// payload behind the header, so it lives no longer than this object, and a package that keeps
// it keeps a duplicate of the chain.
//
// Lives on the stack of one call; no thread of its own.
class CEncodedSessionData {
public:
    CEncodedSessionData(const CBrenSID& aSrcID, const CBrenSID& aDstID, DATA_Priority aPriority,
                        unsigned int aDataFlag, unsigned int aLength, unsigned char* aData);

    CEncodedSessionData(const CEncodedSessionData&) = delete;
    CEncodedSessionData& operator=(const CEncodedSessionData&) = delete;

    // False when the payload could not be kept: the block then holds the header only, and a
    // PDU without its payload must not leave as if it were whole.
    bool IsWhole() const { return m_encodeResult == RT_OK; }
    int EncodeResult() const { return m_encodeResult; }
    CRtMessageBlock& Block() { return m_block; }

private:
    CRtMessageBlock m_payload;
    CBrenSvrSessApplicationData m_pdu;
    CRtMessageBlock m_block;
    int m_encodeResult;
};

#endif
