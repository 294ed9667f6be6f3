#ifndef RT_BYTE_STREAM_H
#define RT_BYTE_STREAM_H

#include <cstring>

#include "util/h/RtDebug.h"
#include "util/h/RtDefines.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtString.h"

// Byte-order policy of the wire: little-endian. A no-op on little-endian hosts.
class CRtHostConvertorIntelFirst {
public:
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    static void Swap(unsigned short& aValue) { aValue = __builtin_bswap16(aValue); }
    static void Swap(unsigned int& aValue) { aValue = __builtin_bswap32(aValue); }
    static void Swap(long long& aValue) {
        aValue = static_cast<long long>(__builtin_bswap64(static_cast<unsigned long long>(aValue)));
    }
#else
    static void Swap(unsigned short&) {}
    static void Swap(unsigned int&) {}
    static void Swap(long long&) {}
#endif
};

// Host to network (big-endian) order and back, for fields peeked out of RTP packets on a
// little-endian host. Swap2 and Swap4 read and store unaligned; source and destination may
// be the same.
class CRtHostNetworkConvertorNormal {
public:
    static void Swap(unsigned short& aValue) { aValue = __builtin_bswap16(aValue); }
    static void Swap(unsigned int& aValue) { aValue = __builtin_bswap32(aValue); }
    static void Swap2(const void* aSrc, void* aDst) {
        unsigned short value;
        memcpy(&value, aSrc, sizeof(value));
        Swap(value);
        memcpy(aDst, &value, sizeof(value));
    }
    static void Swap4(const void* aSrc, void* aDst) {
        unsigned int value;
        memcpy(&value, aSrc, sizeof(value));
        Swap(value);
        memcpy(aDst, &value, sizeof(value));
    }
};

// Typed values in and out of a message block: integers in the convertor's byte order with no
// padding, strings as a 16-bit length below 0x7FFF followed by the bytes. Writes go to the
// block's first block, reads come from its whole chain. The first failure of each direction
// sticks: later calls of that direction do nothing but log, so callers chain many values and
// test IsGood() once. A short-lived local object of one thread; the block must outlive it.
template <class BlockType, class ConvertorType>
class CRtByteStreamT {
public:
    enum { MAX_STRING_LENGTH = 0x7FFE };

    explicit CRtByteStreamT(BlockType& aBlock)
        : m_Block(aBlock), m_ResultRead(RT_OK), m_ResultWrite(RT_OK) {}

    CRtByteStreamT(const CRtByteStreamT&) = delete;
    CRtByteStreamT& operator=(const CRtByteStreamT&) = delete;

    CRtByteStreamT& operator<<(char aValue) { return Write(&aValue, sizeof(aValue)); }
    CRtByteStreamT& operator<<(unsigned char aValue) { return Write(&aValue, sizeof(aValue)); }
    CRtByteStreamT& operator<<(short aValue) {
        return WriteInteger(static_cast<unsigned short>(aValue));
    }
    CRtByteStreamT& operator<<(unsigned short aValue) { return WriteInteger(aValue); }
    CRtByteStreamT& operator<<(int aValue) {
        return WriteInteger(static_cast<unsigned int>(aValue));
    }
    CRtByteStreamT& operator<<(unsigned int aValue) { return WriteInteger(aValue); }
    CRtByteStreamT& operator<<(long long aValue) { return WriteInteger(aValue); }
    CRtByteStreamT& operator<<(const CRtString& aValue) {
        // A length beyond 32 bits must not wrap into an acceptable one.
        size_t length = aValue.length();
        return WriteString(aValue.data(),
                           length > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned>(length));
    }

    CRtByteStreamT& operator>>(char& aValue) { return Read(&aValue, sizeof(aValue)); }
    CRtByteStreamT& operator>>(unsigned char& aValue) { return Read(&aValue, sizeof(aValue)); }
    CRtByteStreamT& operator>>(short& aValue) { return ReadInteger<unsigned short>(aValue); }
    CRtByteStreamT& operator>>(unsigned short& aValue) {
        return ReadInteger<unsigned short>(aValue);
    }
    CRtByteStreamT& operator>>(int& aValue) { return ReadInteger<unsigned int>(aValue); }
    CRtByteStreamT& operator>>(unsigned int& aValue) { return ReadInteger<unsigned int>(aValue); }
    CRtByteStreamT& operator>>(long long& aValue) { return ReadInteger<long long>(aValue); }

    CRtByteStreamT& operator>>(CRtString& aValue) {
        unsigned short length = 0;
        *this >> length;
        if (length > MAX_STRING_LENGTH) {
            RT_ERROR_TRACE_THIS("CRtByteStreamT::operator>>CRtString, too long, len=" << length);
            if (m_ResultRead == RT_OK) m_ResultRead = RT_ERROR_UNEXPECTED;
            return *this;
        }
        aValue.clear();
        if (length > 0) {
            aValue.resize(length);
            Read(&aValue[0], length);
        }
        return *this;
    }

    CRtByteStreamT& Write(const void* aData, unsigned aCount) {
        if (m_ResultWrite == RT_OK) m_ResultWrite = m_Block.Write(aData, aCount);
        if (m_ResultWrite != RT_OK)
            RT_ERROR_TRACE_THIS(
                "CRtByteStreamT::Write, can't write. m_ResultWrite=" << m_ResultWrite);
        return *this;
    }

    CRtByteStreamT& Read(void* aData, unsigned aCount) {
        if (m_ResultRead == RT_OK) m_ResultRead = m_Block.Read(aData, aCount, NULL, 1);
        if (m_ResultRead != RT_OK)
            RT_ERROR_TRACE_THIS("CRtByteStreamT::Read, can't read. m_ResultRead=" << m_ResultRead);
        return *this;
    }

    CRtByteStreamT& WriteString(const char* aText, unsigned aLength) {
        if (aLength > MAX_STRING_LENGTH) {
            RT_ERROR_TRACE_THIS("CRtByteStreamT::WriteString, too long, len=" << aLength);
            if (m_ResultWrite == RT_OK) m_ResultWrite = RT_ERROR_UNEXPECTED;
            return *this;
        }
        *this << static_cast<unsigned short>(aLength);
        if (aLength > 0) Write(aText, aLength);
        return *this;
    }

    static unsigned StringStreamLength(const CRtString& aValue) {
        return static_cast<unsigned>(sizeof(unsigned short) + aValue.length());
    }

    bool IsGood() const { return m_ResultRead == RT_OK && m_ResultWrite == RT_OK; }

private:
    template <class WireType>
    CRtByteStreamT& WriteInteger(WireType aValue) {
        ConvertorType::Swap(aValue);
        return Write(&aValue, sizeof(aValue));
    }

    // The variable changes only when all of its bytes were there.
    template <class WireType, class ValueType>
    CRtByteStreamT& ReadInteger(ValueType& aValue) {
        WireType wire = 0;
        Read(&wire, sizeof(wire));
        if (m_ResultRead == RT_OK) {
            ConvertorType::Swap(wire);
            aValue = static_cast<ValueType>(wire);
        }
        return *this;
    }

    BlockType& m_Block;
    int m_ResultRead;
    int m_ResultWrite;
};

typedef CRtByteStreamT<CRtMessageBlock, CRtHostConvertorIntelFirst> CRtByteStreamIntel;

#endif
