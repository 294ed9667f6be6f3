/*
 * Keeps a bounded list of PDUs and a set of drop counters for each node, and answers queries from
 * them. Recording and counting create a node's history on first use, while the per-node queries
 * look it up without creating it, so asking about an unknown node gives an empty list or zero.
 * Once the bound is reached, the queries see just the latest entries, and Forgotten tells how many
 * have gone.
 */
#include "support/TestConfServerLog.h"

#include "support/TestConfServerPdu.h"

void TestConfServerLog::Record(unsigned int aNode, Direction aDirection, Link aLink,
                               const CRtString& aBytes) {
    History& history = m_histories[aNode];
    if (history.entries.size() >= kMaxEntries) {
        // A long run keeps its latest traffic, which is what a failing test looks at.
        history.entries.erase(history.entries.begin());
        // With 4096 entries held, the next PDU pushes out the oldest and makes this 1, while the
        // size stays at 4096.
        ++history.forgotten;
    }
    history.entries.push_back(Entry{aDirection, aLink, TestConfServerPdu::TypeOf(aBytes), aBytes});
}

void TestConfServerLog::CountBad(unsigned int aNode, BadInput aKind) {
    // The kind is used directly as an index, so BAD_INPUT_KINDS, the size of the array, must not
    // be passed.
    ++m_histories[aNode].bad[aKind];
}

const TestConfServerLog::History* TestConfServerLog::Find(unsigned int aNode) const {
    auto it = m_histories.find(aNode);
    return it == m_histories.end() ? nullptr : &it->second;
}

std::vector<TestConfServerLog::Entry> TestConfServerLog::Entries(unsigned int aNode) const {
    const History* history = Find(aNode);
    return history ? history->entries : std::vector<Entry>();
}

std::vector<unsigned short> TestConfServerLog::Types(unsigned int aNode,
                                                     Direction aDirection) const {
    std::vector<unsigned short> types;
    const History* history = Find(aNode);
    if (!history) return types;
    for (const Entry& entry : history->entries)
        if (entry.direction == aDirection) types.push_back(entry.type);
    return types;
}

size_t TestConfServerLog::Count(unsigned int aNode, Direction aDirection,
                                unsigned short aType) const {
    size_t count = 0;
    const History* history = Find(aNode);
    if (!history) return 0;
    // Type 0 matches everything, so PDUs logged without a type word cannot be counted apart here.
    for (const Entry& entry : history->entries)
        if (entry.direction == aDirection && (aType == 0 || entry.type == aType)) ++count;
    return count;
}

size_t TestConfServerLog::Bad(unsigned int aNode, BadInput aKind) const {
    const History* history = Find(aNode);
    return history ? history->bad[aKind] : 0;
}

size_t TestConfServerLog::BadTotal(BadInput aKind) const {
    size_t total = 0;
    for (const auto& node : m_histories) total += node.second.bad[aKind];
    return total;
}

size_t TestConfServerLog::Forgotten(unsigned int aNode) const {
    const History* history = Find(aNode);
    return history ? history->forgotten : 0;
}
