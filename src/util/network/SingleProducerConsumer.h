#ifndef SINGLE_PRODUCER_CONSUMER_H
#define SINGLE_PRODUCER_CONSUMER_H

#include <atomic>

// A queue of records between exactly one writing thread and one reading thread, without a lock
// and without ever making the writer wait. The records form a ring; when the writer would step
// onto a record the reader has not given back, a fresh record is linked in after the writer's,
// so the ring grows by single records and nothing is copied.
//
// The ready mark of a record is the only hand-over: the writer fills the record and then marks
// it (release); the reader sees the mark (acquire) before it touches the record, and reads the
// link to the next record before it gives the record back, after which the writer may reuse it.
// Size() and the marks use sequentially consistent order, so a writer that reads a size of 1 or
// more after its write knows the reader either sees the write or has not yet finished its own
// pass: a writer that wakes the reader only at small sizes never strands a record.
//
// Type provides a default constructor.
template <class Type>
class SingleProducerConsumer {
public:
    enum { kInitialRecords = 8 };

    SingleProducerConsumer() : m_nWrites(0), m_nReads(0) {
        m_pWrite = new Node;
        Node* last = m_pWrite;
        for (int i = 1; i < kInitialRecords; ++i) {
            last->m_pNext = new Node;
            last = last->m_pNext;
        }
        last->m_pNext = m_pWrite;
        m_pRead = m_pWrite;
    }

    ~SingleProducerConsumer() {
        Node* node = m_pWrite->m_pNext;
        while (node != m_pWrite) {
            Node* next = node->m_pNext;
            delete node;
            node = next;
        }
        delete m_pWrite;
    }

    // Writer: the record to fill. Every WriteLock is followed by one WriteUnlock.
    Type* WriteLock() {
        Node* next = m_pWrite->m_pNext;
        // The record behind the writer's must be free when the writer moves on to it.
        if (next->m_bReady.load()) {
            Node* fresh = new Node;
            fresh->m_pNext = next;
            m_pWrite->m_pNext = fresh;
        }
        return &m_pWrite->m_Record;
    }

    void WriteUnlock() {
        Node* written = m_pWrite;
        m_pWrite = written->m_pNext;
        // Counted before it is marked, so that the reads never outnumber the writes.
        m_nWrites.fetch_add(1);
        written->m_bReady.store(true);
    }

    // Reader: the oldest record written and not yet read, or null. A record returned is given
    // back with ReadUnlock before the next ReadLock.
    Type* ReadLock() {
        if (!m_pRead->m_bReady.load()) return nullptr;
        return &m_pRead->m_Record;
    }

    void ReadUnlock() {
        Node* read = m_pRead;
        m_pRead = read->m_pNext;
        m_nReads.fetch_add(1);
        read->m_bReady.store(false);
    }

    // Written and not yet read; either thread.
    unsigned Size() const { return m_nWrites.load() - m_nReads.load(); }

    // With no writer active and every record read: the ring back to its first records.
    void Clear() {
        Node* keepLast = m_pRead;
        for (int i = 1; i < kInitialRecords; ++i) keepLast = keepLast->m_pNext;
        Node* node = keepLast->m_pNext;
        while (node != m_pRead) {
            Node* next = node->m_pNext;
            delete node;
            node = next;
        }
        keepLast->m_pNext = m_pRead;
        m_pWrite = m_pRead;
        m_nWrites.store(0);
        m_nReads.store(0);
    }

    // Records in the ring; reader or a quiet queue only.
    unsigned GetRecordCount() const {
        unsigned count = 1;
        for (const Node* node = m_pRead->m_pNext; node != m_pRead; node = node->m_pNext) ++count;
        return count;
    }

private:
    struct Node {
        Node() : m_pNext(nullptr), m_bReady(false) {}
        Type m_Record;
        Node* m_pNext;
        std::atomic<bool> m_bReady;
    };

    Node* m_pWrite;  // the writer's alone
    Node* m_pRead;   // the reader's alone
    std::atomic<unsigned> m_nWrites;
    std::atomic<unsigned> m_nReads;

    SingleProducerConsumer(const SingleProducerConsumer&) = delete;
    SingleProducerConsumer& operator=(const SingleProducerConsumer&) = delete;
};

#endif
