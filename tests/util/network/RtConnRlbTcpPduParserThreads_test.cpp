// The reliable TCP parser hands each payload on as the transport proxy does: a duplicate goes to
// another thread, which cuts it as a conference PDU's rest and reads it (peek, read, flatten)
// while the parser goes on appending the next deliveries, packed into the same blocks, cutting
// and freeing. However the deliveries cut the stream, every payload reads whole on the other
// thread, and under ThreadSanitizer a payload without a reference of its own, or a block written
// or freed while the other thread still reads it, is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "util/h/RtMessageBlock.h"
#include "util/network/RtConnRlbTcpPduParser.h"

namespace {

typedef CRtConnRlbTcpPduParser Parser;

const unsigned kPdus = 6000;

char PayloadByte(unsigned aPdu, unsigned aOffset) {
    return static_cast<char>((aPdu * 31u + aOffset) & 0xFF);
}

unsigned PayloadLength(unsigned aPdu) { return 1 + (aPdu * 2654435761u) % 1500; }

void PutLittle(std::string& aOut, uint32_t aValue, int aBytes) {
    for (int i = 0; i < aBytes; ++i) aOut += static_cast<char>((aValue >> (8 * i)) & 0xFF);
}

// Data PDUs that carry an ack, a keep-alive after every seventh.
std::string Stream() {
    std::string stream;
    for (unsigned pdu = 0; pdu < kPdus; ++pdu) {
        stream += static_cast<char>(CRtConnRlbTcpPduBase::TYPE_DATA_NEED_ACK);
        PutLittle(stream, pdu & 0xFFFF, 2);
        PutLittle(stream, PayloadLength(pdu), 4);
        for (unsigned i = 0; i < PayloadLength(pdu); ++i) stream += PayloadByte(pdu, i);
        if (pdu % 7 == 6) {
            stream += static_cast<char>(CRtConnRlbTcpPduBase::TYPE_KEEPALIVE);
            PutLittle(stream, pdu & 0xFFFF, 2);
        }
    }
    return stream;
}

// The user thread's side: payloads in arrival order, each a chain of its own, read and freed
// on a thread of its own.
class Reader {
public:
    Reader() : m_thread([this] { Run(); }) {}
    ~Reader() { Finish(); }
    void Hand(CRtMessageBlock* aPayload) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(aPayload);
        m_changed.notify_one();
    }
    // Returns once every payload handed so far is read; the counts are final then.
    void Finish() {
        if (!m_thread.joinable()) return;
        Hand(nullptr);
        m_thread.join();
    }
    unsigned Whole() const { return m_whole; }
    unsigned Wrong() const { return m_wrong; }

private:
    void Run() {
        for (unsigned pdu = 0;; ++pdu) {
            CRtMessageBlock* payload = nullptr;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                if (!m_changed.wait_for(lock, std::chrono::minutes(1),
                                        [this] { return !m_queue.empty(); }))
                    return;
                payload = m_queue.front();
                m_queue.pop_front();
            }
            if (!payload) return;
            if (Reads(pdu, *payload))
                ++m_whole;
            else
                ++m_wrong;
            payload->DestroyChained();
        }
    }
    // As a PDU decoder does: peeks at the head, reads it off, cuts the rest off and flattens it.
    static bool Reads(unsigned aPdu, CRtMessageBlock& aPayload) {
        std::string expected;
        for (unsigned i = 0; i < PayloadLength(aPdu); ++i) expected += PayloadByte(aPdu, i);
        char peeked = 0, read = 0;
        if (aPayload.Peek(&peeked, 1) != RT_OK || aPayload.Read(&read, 1) != RT_OK) return false;
        CRtMessageBlock* rest = aPayload.Disjoint(0);
        const std::string flat = rest ? rest->FlattenChained() : std::string();
        if (rest) rest->DestroyChained();
        return peeked == expected[0] && read == expected[0] && flat == expected.substr(1);
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<CRtMessageBlock*> m_queue;  // under m_mutex
    // Written by the reading thread alone, read once it has been joined.
    unsigned m_whole = 0;
    unsigned m_wrong = 0;
    std::thread m_thread;
};

TEST(RtConnRlbTcpPduParserThreads, PayloadsReadOnAnotherThreadWhileTheParserGoesOn) {
    const std::string stream = Stream();
    // Tiny deliveries split headers; large ones hold many PDUs and leave a PDU's end behind.
    for (unsigned largest : {7u, 200u, 5000u, 40000u}) {
        SCOPED_TRACE("largest delivery " + std::to_string(largest));
        std::mt19937 random(largest);
        Reader reader;
        Parser parser;
        Parser::Unit unit;
        for (size_t at = 0; at < stream.size();) {
            const size_t size = std::min<size_t>(1 + random() % largest, stream.size() - at);
            CRtMessageBlock delivery(static_cast<unsigned>(size), stream.data() + at, 0,
                                     static_cast<unsigned>(size));
            at += size;
            ASSERT_EQ(RT_OK, parser.Append(delivery));
            RtResult rv;
            while ((rv = parser.Parse(unit)) == RT_OK) {
                if (unit.kind != Parser::KIND_DATA) continue;
                // What the proxy's bound call keeps, before the connection lets go of it.
                reader.Hand(unit.data.GetPayload()->DuplicateChained());
                unit.data.Release();
            }
            ASSERT_EQ(RT_ERROR_PARTIAL_DATA, rv);
        }
        reader.Finish();
        EXPECT_EQ(kPdus, reader.Whole());
        EXPECT_EQ(0u, reader.Wrong());
        EXPECT_EQ(0u, parser.GetBufferedLength());
    }
}

}  // namespace
