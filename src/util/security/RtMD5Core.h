#ifndef RT_MD5_CORE_H
#define RT_MD5_CORE_H

#include <cstddef>
#include <cstdint>

// The RFC 1321 digest over borrowed state, bit count and input buffer, so that the two
// MD5 context layouts share one implementation. The bit count is two words, low word first.
class CRtMD5Core {
public:
    enum { BLOCK_SIZE = 64, DIGEST_SIZE = 16 };

    CRtMD5Core(uint32_t* state, uint32_t* count, unsigned char* buffer)
        : m_state(state), m_count(count), m_buffer(buffer) {}

    void Start();
    void Add(const unsigned char* input, size_t length);
    // Pads and writes the digest; the state is left finished, not cleared.
    void Finish(unsigned char digest[DIGEST_SIZE]);

private:
    void Transform(const unsigned char block[BLOCK_SIZE]);

    uint32_t* m_state;
    uint32_t* m_count;
    unsigned char* m_buffer;
};

#endif
