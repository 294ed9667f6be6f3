#ifndef TEST_CONF_SERVER_LOG_H
#define TEST_CONF_SERVER_LOG_H

#include <cstddef>
#include <map>
#include <vector>

#include "util/h/RtString.h"

// What the test conference server saw and did, per participant node (the packed value of its
// node identifier; 0 for connections that never became a participant): the PDUs received and
// sent, in order, and the bad input it dropped, by kind.
//
// Not locked: the server reads and writes it under its own lock.
class TestConfServerLog {
public:
    enum Direction { RECEIVED, SENT };
    enum Link { COMMAND, DATA };

    // Bad input, each dropped and counted.
    enum BadInput {
        UNDECODABLE,   // the bytes do not decode as a conference-server PDU
        UNKNOWN_TYPE,  // a type word the server does not serve
        OUT_OF_ORDER,  // before the join, or a session or data PDU before enrolment
        BAD_SOURCE,    // a relayed PDU whose source is not the sender's
        REFUSED,       // a request that needs the host role, from a participant without it
        NO_SUCH,       // names a conference, session, channel or participant that does not exist
        OVER_BOUND,    // would grow a conference beyond its bounds
        BAD_INPUT_KINDS
    };

    struct Entry {
        Direction direction;
        Link link;
        unsigned short type;  // 0 when the bytes carry no type word
        CRtString bytes;
    };

    // Entries kept per participant; older ones go first, counted by Forgotten().
    static constexpr size_t kMaxEntries = 4096;

    void Record(unsigned int aNode, Direction aDirection, Link aLink, const CRtString& aBytes);
    void CountBad(unsigned int aNode, BadInput aKind);

    std::vector<Entry> Entries(unsigned int aNode) const;
    // The type words of one direction, in order.
    std::vector<unsigned short> Types(unsigned int aNode, Direction aDirection) const;
    // How many PDUs of `aType` went that way; the type 0 counts every PDU.
    size_t Count(unsigned int aNode, Direction aDirection, unsigned short aType) const;
    size_t Bad(unsigned int aNode, BadInput aKind) const;
    // Of one kind over every node, the connections without a participant included.
    size_t BadTotal(BadInput aKind) const;
    size_t Forgotten(unsigned int aNode) const;

private:
    struct History {
        std::vector<Entry> entries;
        size_t forgotten = 0;
        size_t bad[BAD_INPUT_KINDS] = {};
    };

    const History* Find(unsigned int aNode) const;

    std::map<unsigned int, History> m_histories;
};

#endif
