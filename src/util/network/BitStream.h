#ifndef BIT_STREAM_H
#define BIT_STREAM_H

#include <cstring>
#include <type_traits>

// A growable buffer written and read bit by bit. Bits fill each byte from its most significant
// bit down; a multi-byte value goes as the bytes of its in-memory representation, so on the
// little-endian hosts the wire was defined on, least significant byte first. The bits of the
// last byte beyond the write position are always zero: padding never carries old contents.
// Streams up to 256 bytes live in an inline buffer and never touch the heap.
//
// Reads return false instead of reading past the written bits; a typed read leaves its value
// and the read position alone when it fails.
//
// A stream belongs to one owner on one thread.
class BitStream {
public:
    enum { kInlineBytes = 256 };

    // Empty, on the inline buffer.
    BitStream();
    // Above 256 bytes a heap buffer of exactly that size, else the inline buffer.
    explicit BitStream(int aInitialBytesToAllocate);
    // Holds aLengthInBytes bytes ready to be read. Without aCopyData the stream reads the
    // caller's bytes in place and they must outlive it; a write to such a stream first moves
    // its bytes into a buffer of its own, so the caller's memory is never written or freed.
    BitStream(unsigned char* aData, unsigned aLengthInBytes, bool aCopyData);
    ~BitStream();

    BitStream(const BitStream&) = delete;
    BitStream& operator=(const BitStream&) = delete;

    // Appends aNumberOfBits bits from aInput, byte after byte, each from its most significant
    // bit. A final partial byte is taken from its low end when aRightAlignedBits is set.
    void WriteBits(const unsigned char* aInput, int aNumberOfBits, bool aRightAlignedBits = true);
    void Write(const char* aInput, int aNumberOfBytes);
    // Moves up to aNumberOfBits bits from aSource's read position to the end of this stream.
    void Write(BitStream* aSource, int aNumberOfBits);
    void Write0();
    void Write1();
    // bool as one bit; unsigned char, short and int as 8, 16 or 32 bits.
    template <class T>
    void Write(T aValue) {
        CheckType<T>();
        if constexpr (std::is_same<T, bool>::value) {
            aValue ? Write1() : Write0();
        } else {
            WriteBits(reinterpret_cast<const unsigned char*>(&aValue), sizeof(T) * 8, true);
        }
    }
    // aSize is in bits. Leading bytes that are all zero (unsigned) or all ones (signed) cost one
    // bit each; an unsigned 16-bit value takes 6 bits below 16, 10 below 256, else 17.
    void WriteCompressed(const unsigned char* aInput, int aSize, bool aUnsignedData);
    template <class T>
    void WriteCompressed(T aValue) {
        CheckUnsigned<T>();
        WriteCompressed(reinterpret_cast<const unsigned char*>(&aValue), sizeof(T) * 8, true);
    }
    void WriteAlignedBytes(const unsigned char* aInput, int aNumberOfBytes);
    void AlignWriteToByteBoundary();

    // Fails without moving when aNumberOfBits is not positive or fewer bits remain. A final
    // partial byte is shifted down to the low end when aAlignBitsToRight is set.
    bool ReadBits(unsigned char* aOutput, int aNumberOfBits, bool aAlignBitsToRight = true);
    template <class T>
    bool Read(T& aValue) {
        CheckType<T>();
        if constexpr (std::is_same<T, bool>::value) {
            return ReadBit(aValue);
        } else {
            unsigned char bytes[sizeof(T)];
            if (!ReadBits(bytes, sizeof(T) * 8, true)) return false;
            memcpy(&aValue, bytes, sizeof(T));
            return true;
        }
    }
    // Flag bits consumed before a failure stay consumed.
    bool ReadCompressed(unsigned char* aOutput, int aSize, bool aUnsignedData);
    template <class T>
    bool ReadCompressed(T& aValue) {
        CheckUnsigned<T>();
        unsigned char bytes[sizeof(T)];
        if (!ReadCompressed(bytes, sizeof(T) * 8, true)) return false;
        memcpy(&aValue, bytes, sizeof(T));
        return true;
    }
    // Skips to the next byte boundary, then fails when fewer than aNumberOfBytes remain.
    bool ReadAlignedBytes(unsigned char* aOutput, int aNumberOfBytes);
    void AlignReadToByteBoundary();

    int GetNumberOfBitsUsed() const { return m_bitsUsed; }
    int GetWriteOffset() const { return m_bitsUsed; }
    int GetNumberOfBytesUsed() const { return (m_bitsUsed + 7) >> 3; }
    // Negative once an alignment has moved the read position past the end.
    int GetNumberOfUnreadBits() const { return m_bitsUsed - m_readOffset; }
    unsigned char* GetData() const { return m_pData; }
    int GetReadOffset() const { return m_readOffset; }
    void SetReadOffset(int aOffset);
    // Empties the stream for reuse; the buffer and its capacity stay.
    void Reset();

private:
    // Keeps twice the needed size within a signed 32-bit count of bits.
    enum { kMaxBits = 0x3FFFFFFF };

    template <class T>
    static constexpr void CheckType() {
        static_assert(std::is_same<T, bool>::value || std::is_same<T, unsigned char>::value ||
                          std::is_same<T, unsigned short>::value ||
                          std::is_same<T, unsigned int>::value,
                      "bool, unsigned char, unsigned short or unsigned int");
    }
    template <class T>
    static constexpr void CheckUnsigned() {
        static_assert(std::is_same<T, unsigned char>::value ||
                          std::is_same<T, unsigned short>::value ||
                          std::is_same<T, unsigned int>::value,
                      "unsigned char, unsigned short or unsigned int");
    }

    bool ReadBit(bool& aValue);
    // Makes room for aNumberOfBits more bits; false, with the stream unchanged, when the
    // stream would grow too large or memory runs out.
    bool AddBitsAndReallocate(int aNumberOfBits);
    bool IsOnHeap() const { return m_ownsData && m_pData && m_pData != m_inline; }
    // Empty stream with a heap buffer of aBytes bytes, or on the inline buffer when that fails.
    void AllocateHeap(unsigned aBytes);

    int m_bitsUsed;
    int m_bitsAllocated;
    int m_readOffset;
    unsigned char* m_pData;
    bool m_ownsData;
    unsigned char m_inline[kInlineBytes];
};

// The wire carries values in the host's memory order, which the peers expect little-endian.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the bit stream needs a little-endian host");

#endif
