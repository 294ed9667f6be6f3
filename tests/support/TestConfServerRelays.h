#ifndef TEST_CONF_SERVER_RELAYS_H
#define TEST_CONF_SERVER_RELAYS_H

#include <chrono>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

// When the test conference server relayed voice from one participant to another, per pair of
// packed nodes: the packets of each second since the pair's first relay and the longest gap
// between two of them. A test can then tell audio the server held back or never sent from audio
// a listener lost. An hour of seconds is kept per pair and 256 pairs, enough for any test and a
// long demonstration; relays past either bound are counted in `unrecorded` only.
//
// Not locked: the server reads and writes it under its own lock.
class TestConfServerRelays {
public:
    using Clock = std::chrono::steady_clock;

    struct Record {
        size_t packets = 0;
        Clock::time_point first;
        std::vector<unsigned> perSecond;  // second 0 starts at `first`
        Clock::duration largestGap{};
        Clock::duration largestGapEnd{};  // since `first`, when the relay after it went
        Clock::time_point last;
    };

    static constexpr size_t kMaxSeconds = 3600;
    static constexpr size_t kMaxPairs = 256;

    void Note(unsigned int aFrom, unsigned int aTo, Clock::time_point aWhen);
    // An empty record when nothing was relayed that way.
    Record Of(unsigned int aFrom, unsigned int aTo) const;
    size_t Unrecorded() const { return m_unrecorded; }

private:
    std::map<std::pair<unsigned int, unsigned int>, Record> m_records;
    size_t m_unrecorded = 0;
};

#endif
