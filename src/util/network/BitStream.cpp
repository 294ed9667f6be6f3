#include "util/network/BitStream.h"

#include <cstdlib>

#include "util/h/RtDebug.h"

BitStream::BitStream()
    : m_bitsUsed(0),
      m_bitsAllocated(kInlineBytes * 8),
      m_readOffset(0),
      m_pData(m_inline),
      m_ownsData(true) {}

BitStream::BitStream(int aInitialBytesToAllocate) : BitStream() {
    if (aInitialBytesToAllocate > kInlineBytes)
        AllocateHeap(static_cast<unsigned>(aInitialBytesToAllocate));
}

BitStream::BitStream(unsigned char* aData, unsigned aLengthInBytes, bool aCopyData) : BitStream() {
    if (aLengthInBytes > kMaxBits / 8 || (!aData && aLengthInBytes > 0)) {
        RT_ERROR_TRACE_THIS("[RUDP] BitStream::BitStream, refused! data="
                            << (const void*)aData << " length=" << aLengthInBytes);
        return;
    }
    if (!aCopyData) {
        m_pData = aData;
        m_ownsData = false;
    } else if (aLengthInBytes >= kInlineBytes) {
        AllocateHeap(aLengthInBytes);
        if (!IsOnHeap()) return;
    } else if (aLengthInBytes == 0) {
        m_pData = nullptr;
        m_bitsAllocated = 0;
        return;
    }
    if (aCopyData) memcpy(m_pData, aData, aLengthInBytes);
    m_bitsUsed = static_cast<int>(aLengthInBytes) * 8;
    if (m_pData != m_inline) m_bitsAllocated = m_bitsUsed;
}

BitStream::~BitStream() {
    if (IsOnHeap()) free(m_pData);
}

void BitStream::AllocateHeap(unsigned aBytes) {
    unsigned char* data = static_cast<unsigned char*>(malloc(aBytes));
    if (!data) {
        RT_ERROR_TRACE_THIS("[RUDP] BitStream::AllocateHeap, out of memory! bytes=" << aBytes);
        return;
    }
    m_pData = data;
    m_bitsAllocated = static_cast<int>(aBytes * 8);
}

bool BitStream::AddBitsAndReallocate(int aNumberOfBits) {
    if (aNumberOfBits <= 0) return true;
    if (aNumberOfBits > kMaxBits - m_bitsUsed) {
        RT_ERROR_TRACE_THIS("[RUDP] BitStream::AddBitsAndReallocate, too long! used="
                            << m_bitsUsed << " adding=" << aNumberOfBits);
        return false;
    }
    const int needed = m_bitsUsed + aNumberOfBits;
    // A borrowed buffer is full by construction, so any write lands here and moves the bytes.
    if (m_ownsData && ((m_bitsAllocated - 1) >> 3) >= ((needed - 1) >> 3)) return true;

    int newBits = needed * 2;
    const unsigned newBytes = static_cast<unsigned>(newBits + 7) >> 3;
    const unsigned usedBytes = static_cast<unsigned>(GetNumberOfBytesUsed());
    unsigned char* data;
    if (IsOnHeap()) {
        data = static_cast<unsigned char*>(realloc(m_pData, newBytes));
    } else if (newBytes > kInlineBytes) {
        data = static_cast<unsigned char*>(malloc(newBytes));
        if (data && usedBytes > 0) memcpy(data, m_pData, usedBytes);
    } else {
        if (m_pData != m_inline && usedBytes > 0) memcpy(m_inline, m_pData, usedBytes);
        data = m_inline;
        newBits = kInlineBytes * 8;
    }
    if (!data) {
        RT_ERROR_TRACE_THIS(
            "[RUDP] BitStream::AddBitsAndReallocate, out of memory! bytes=" << newBytes);
        return false;
    }
    m_pData = data;
    m_ownsData = true;
    if (newBits > m_bitsAllocated) m_bitsAllocated = newBits;
    return true;
}

void BitStream::WriteBits(const unsigned char* aInput, int aNumberOfBits, bool aRightAlignedBits) {
    if (aNumberOfBits <= 0 || !AddBitsAndReallocate(aNumberOfBits)) return;
    const int shift = m_bitsUsed & 7;
    if (shift == 0 && (aNumberOfBits & 7) == 0) {
        memcpy(m_pData + (m_bitsUsed >> 3), aInput, static_cast<size_t>(aNumberOfBits >> 3));
        m_bitsUsed += aNumberOfBits;
        return;
    }
    for (int left = aNumberOfBits; left > 0; left -= 8, ++aInput) {
        unsigned byte = *aInput;
        if (left < 8) {
            if (aRightAlignedBits) byte <<= 8 - left;
            // Bits past the ones asked for would break the zero padding.
            byte &= 0xFFu << (8 - left);
        }
        unsigned char* out = m_pData + (m_bitsUsed >> 3);
        if (shift == 0) {
            *out = static_cast<unsigned char>(byte);
        } else {
            *out |= static_cast<unsigned char>(byte >> shift);
            if (8 - shift < left) out[1] = static_cast<unsigned char>(byte << (8 - shift));
        }
        m_bitsUsed += left < 8 ? left : 8;
    }
}

void BitStream::Write(const char* aInput, int aNumberOfBytes) {
    if (aNumberOfBytes <= 0) return;
    if (aNumberOfBytes > kMaxBits / 8) {
        RT_ERROR_TRACE_THIS("[RUDP] BitStream::Write, too long! bytes=" << aNumberOfBytes);
        return;
    }
    const unsigned char* input = reinterpret_cast<const unsigned char*>(aInput);
    if ((m_bitsUsed & 7) != 0) {
        WriteBits(input, aNumberOfBytes * 8, true);
        return;
    }
    if (!AddBitsAndReallocate(aNumberOfBytes * 8)) return;
    memcpy(m_pData + (m_bitsUsed >> 3), input, static_cast<size_t>(aNumberOfBytes));
    m_bitsUsed += aNumberOfBytes * 8;
}

void BitStream::Write(BitStream* aSource, int aNumberOfBits) {
    while (aNumberOfBits > 0 && aSource->GetNumberOfUnreadBits() > 0) {
        int count = aSource->GetNumberOfUnreadBits();
        if (count > 8) count = 8;
        if (count > aNumberOfBits) count = aNumberOfBits;
        unsigned char byte = 0;
        aSource->ReadBits(&byte, count, false);
        WriteBits(&byte, count, false);
        aNumberOfBits -= count;
    }
}

void BitStream::Write0() {
    if (!AddBitsAndReallocate(1)) return;
    // A set bit elsewhere in a started byte is never cleared: the padding is already zero.
    if ((m_bitsUsed & 7) == 0) m_pData[m_bitsUsed >> 3] = 0;
    ++m_bitsUsed;
}

void BitStream::Write1() {
    if (!AddBitsAndReallocate(1)) return;
    const int shift = m_bitsUsed & 7;
    if (shift == 0)
        m_pData[m_bitsUsed >> 3] = 0x80;
    else
        m_pData[m_bitsUsed >> 3] |= static_cast<unsigned char>(0x80 >> shift);
    ++m_bitsUsed;
}

void BitStream::WriteCompressed(const unsigned char* aInput, int aSize, bool aUnsignedData) {
    const unsigned char match = aUnsignedData ? 0x00 : 0xFF;
    for (int index = aSize / 8 - 1; index > 0; --index) {
        if (aInput[index] != match) {
            Write0();
            WriteBits(aInput, (index + 1) * 8, true);
            return;
        }
        Write1();
    }
    const unsigned char upper = aInput[0] & 0xF0;
    if (upper == (match & 0xF0)) {
        Write1();
        WriteBits(aInput, 4, true);
    } else {
        Write0();
        WriteBits(aInput, 8, true);
    }
}

void BitStream::WriteAlignedBytes(const unsigned char* aInput, int aNumberOfBytes) {
    AlignWriteToByteBoundary();
    Write(reinterpret_cast<const char*>(aInput), aNumberOfBytes);
}

void BitStream::AlignWriteToByteBoundary() {
    // The skipped bits lie in the byte already started, so no room is needed.
    if (m_bitsUsed & 7) m_bitsUsed += 8 - (m_bitsUsed & 7);
}

bool BitStream::ReadBits(unsigned char* aOutput, int aNumberOfBits, bool aAlignBitsToRight) {
    if (aNumberOfBits <= 0 || aNumberOfBits > m_bitsUsed - m_readOffset) return false;
    const int shift = m_readOffset & 7;
    if (shift == 0 && (aNumberOfBits & 7) == 0) {
        memcpy(aOutput, m_pData + (m_readOffset >> 3), static_cast<size_t>(aNumberOfBits >> 3));
        m_readOffset += aNumberOfBits;
        return true;
    }
    memset(aOutput, 0, static_cast<size_t>((aNumberOfBits + 7) >> 3));
    for (int left = aNumberOfBits; left > 0; ++aOutput) {
        const unsigned char* in = m_pData + (m_readOffset >> 3);
        *aOutput |= static_cast<unsigned char>(in[0] << shift);
        // Only touches the next byte when the asked-for bits reach into it.
        if (shift > 0 && left > 8 - shift)
            *aOutput |= static_cast<unsigned char>(in[1] >> (8 - shift));
        left -= 8;
        if (left < 0) {
            if (aAlignBitsToRight) *aOutput >>= -left;
            m_readOffset += 8 + left;
        } else {
            m_readOffset += 8;
        }
    }
    return true;
}

bool BitStream::ReadBit(bool& aValue) {
    if (m_readOffset >= m_bitsUsed) return false;
    aValue = (m_pData[m_readOffset >> 3] & (0x80 >> (m_readOffset & 7))) != 0;
    ++m_readOffset;
    return true;
}

bool BitStream::ReadCompressed(unsigned char* aOutput, int aSize, bool aUnsignedData) {
    const unsigned char match = aUnsignedData ? 0x00 : 0xFF;
    bool same = false;
    for (int index = aSize / 8 - 1; index > 0; --index) {
        if (!ReadBit(same)) return false;
        if (!same) return ReadBits(aOutput, (index + 1) * 8, true);
        aOutput[index] = match;
    }
    if (!ReadBit(same)) return false;
    if (!same) return ReadBits(aOutput, 8, true);
    if (!ReadBits(aOutput, 4, true)) return false;
    aOutput[0] |= match & 0xF0;
    return true;
}

bool BitStream::ReadAlignedBytes(unsigned char* aOutput, int aNumberOfBytes) {
    if (aNumberOfBytes <= 0) return false;
    AlignReadToByteBoundary();
    if (aNumberOfBytes > kMaxBits / 8 || aNumberOfBytes * 8 > GetNumberOfUnreadBits()) return false;
    memcpy(aOutput, m_pData + (m_readOffset >> 3), static_cast<size_t>(aNumberOfBytes));
    m_readOffset += aNumberOfBytes * 8;
    return true;
}

void BitStream::AlignReadToByteBoundary() {
    if (m_readOffset & 7) m_readOffset += 8 - (m_readOffset & 7);
}

void BitStream::SetReadOffset(int aOffset) {
    if (aOffset < 0) {
        RT_ERROR_TRACE_THIS("[RUDP] BitStream::SetReadOffset, negative! offset=" << aOffset);
        return;
    }
    m_readOffset = aOffset;
}

void BitStream::Reset() {
    m_bitsUsed = 0;
    m_readOffset = 0;
}
