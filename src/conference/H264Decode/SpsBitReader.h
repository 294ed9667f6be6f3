#ifndef SPS_BIT_READER_H
#define SPS_BIT_READER_H

// Reads bits most significant first from a byte array it does not own; reading past the end
// gives zeros, so a cut-short parameter set yields zero values rather than an over-read.
class SpsBitReader {
public:
    SpsBitReader(const unsigned char* bytes, int bitCount) : m_bytes(bytes), m_bitCount(bitCount) {}

    unsigned GetBit();
    // One unsigned Exp-Golomb code; 0 at the end of the bits.
    unsigned GetUeGolomb();

private:
    const unsigned char* m_bytes;
    int m_bitCount;
    int m_position = 0;
};

#endif
