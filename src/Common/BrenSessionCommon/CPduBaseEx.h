#ifndef CPDU_BASE_EX_H
#define CPDU_BASE_EX_H

#include "Common/BrenSessionCommon/CPduBase.h"
#include "util/h/RtByteStream.h"

// A PDU that begins with a type word; only the 16-bit form exists.
template <class TypeWord>
class CPduBaseEx : public CPduBase {
public:
    explicit CPduBaseEx(TypeWord aType) : m_type(aType) {}

    TypeWord GetType() const { return m_type; }

    int Encode(CRtMessageBlock& aBlock) const override {
        CRtByteStreamIntel stream(aBlock);
        stream << m_type;
        return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
    }
    int Decode(CRtMessageBlock& aBlock) override {
        CRtByteStreamIntel stream(aBlock);
        stream >> m_type;
        return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
    }
    unsigned int GetLength() const override { return sizeof(TypeWord); }

    // The type word at the read position, little-endian, without consuming it; the block's
    // short-data code leaves `aType` as it was.
    static int PeekType(const CRtMessageBlock& aBlock, TypeWord& aType) {
        unsigned char bytes[sizeof(TypeWord)];
        int rv = aBlock.Peek(bytes, sizeof(bytes));
        if (RT_FAILED(rv)) return rv;
        TypeWord type = 0;
        for (unsigned i = 0; i < sizeof(TypeWord); ++i)
            type = static_cast<TypeWord>(type | (static_cast<TypeWord>(bytes[i]) << (8 * i)));
        aType = type;
        return RT_OK;
    }

protected:
    TypeWord m_type;
};

#endif
