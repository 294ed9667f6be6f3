#ifndef C_AS_PDU_BASE_H
#define C_AS_PDU_BASE_H

#include "util/h/RtByteStream.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtString.h"

// The leading type word of every application-sharing PDU, and the encoding frame the PDUs
// share: a PDU is written into one message block of its own size and appended to the caller's
// string only when the whole of it could be written; it is read in place from received bytes.
class CAsPduBase {
public:
    enum Type : unsigned int {
        AS_PDU_SHARE_INFO = 103,
        AS_PDU_ACTION = 104,
        AS_PDU_COMMENT = 106,
        AS_PDU_CONTROL = 107,
        AS_PDU_NOTIFY = 108,
        AS_PDU_JOIN_CHANNEL = 109,
        AS_PDU_FLASH_DATA_264 = 113,
        AS_PDU_FLASH_HEAD_264 = 114,
        AS_PDU_GRANT_CTRL = 116,
        AS_PDU_FLASH_DATA_JPG = 117,
    };
    static constexpr unsigned int kHeaderLength = 4;

    explicit CAsPduBase(unsigned int aType = 0) : m_type(aType) {}

    bool Encode(CRtByteStreamIntel& aStream) const;
    bool Decode(CRtByteStreamIntel& aStream);
    unsigned int GetType() const { return m_type; }

    // The leading u32 of received bytes, nothing consumed; 0 when fewer than 4 bytes are there.
    static unsigned int TestType(const unsigned char* aData, unsigned int aLength);

protected:
    // Writes the PDU with `aWrite(stream)` into a block of `aCapacity` bytes; on success appends
    // the bytes to `aOut`, else leaves it unchanged.
    template <typename Write>
    static bool EncodeInto(CRtString& aOut, unsigned int aCapacity, Write aWrite) {
        CRtMessageBlock block(aCapacity);
        CRtByteStreamIntel stream(block);
        if (!aWrite(stream) || !stream.IsGood()) return false;
        aOut.append(block.GetTopLevelReadPtr(), block.GetTopLevelLength());
        return true;
    }
    // Reads the PDU with `aRead(stream)` from the received bytes in place.
    template <typename Read>
    static bool DecodeFrom(const unsigned char* aData, unsigned int aLength, Read aRead) {
        if (!aData) return false;
        CRtMessageBlock block(aLength, reinterpret_cast<const char*>(aData),
                              CRtMessageBlock::EXTERNAL_DATA, aLength);
        CRtByteStreamIntel stream(block);
        aRead(stream);
        return stream.IsGood();
    }

    unsigned int m_type;
};

#endif
