#ifndef PDU_TEST_BLOCKS_H
#define PDU_TEST_BLOCKS_H

#include <cstring>
#include <memory>
#include <vector>

#include "util/h/RtMessageBlock.h"

typedef std::vector<unsigned char> Bytes;

// Received bytes in a heap buffer of exactly their size, wrapped by a message block without a
// copy, so that the sanitiser build catches any read past the data.
class ReceivedBlock {
public:
    ReceivedBlock(const Bytes& bytes, size_t length)
        : m_data(new char[length ? length : 1]),
          m_block(static_cast<unsigned>(length), m_data.get(), 0, static_cast<unsigned>(length)) {
        if (length) memcpy(m_data.get(), bytes.data(), length);
    }
    explicit ReceivedBlock(const Bytes& bytes) : ReceivedBlock(bytes, bytes.size()) {}

    CRtMessageBlock& Block() { return m_block; }

private:
    std::unique_ptr<char[]> m_data;
    CRtMessageBlock m_block;
};

inline Bytes Flatten(const CRtMessageBlock& block) {
    CRtString flat = block.FlattenChained();
    return Bytes(flat.begin(), flat.end());
}

#endif
