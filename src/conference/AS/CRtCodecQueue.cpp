/*
 * Passes frames from writers to readers through a list of heap nodes under one mutex. Write copies
 * its input before taking the lock and Read copies out after releasing it, so the lock covers
 * little more than the list change. Abort hides queued frames without dropping them, and Start
 * makes them readable again. A reader that wants to sleep takes the wake generation first, then
 * tries Read, and only then calls WaitForFrame with that number.
 */
#include "conference/AS/CRtCodecQueue.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "util/h/RtTimeValue.h"

using Guard = CRtMutexGuardT<CRtMutexThread>;

CRtCodecQueue* CRtCodecQueue::GetInstance() {
    static CRtCodecQueue instance;
    return &instance;
}

CRtCodecQueue::CRtCodecQueue() : m_readable(m_mutex) {}

CRtCodecQueue::~CRtCodecQueue() {
    Guard guard(m_mutex);
    FreeNodes();
    m_aborted = 0;
}

void CRtCodecQueue::FreeNodes() {
    for (_DynamicNode* node : m_nodes) {
        delete[] node->m_buffer;
        delete node;
    }
    m_nodes.clear();
}

bool CRtCodecQueue::Write(unsigned char* aData, int aLength, void* aSide, int aSideLength) {
    if (!aData || aLength <= 0 || aSideLength < 0) return false;
    if ((aSide == nullptr) != (aSideLength == 0)) return false;
    _DynamicNode* node = new (std::nothrow) _DynamicNode;
    if (!node) return false;
    // One allocation holds both parts: 1000 frame bytes and 24 side bytes give 1024, with the side
    // record at offset 1000. The cast makes the sum a size_t, since two large ints could overflow.
    node->m_buffer = new (std::nothrow) unsigned char[static_cast<size_t>(aLength) + aSideLength];
    if (!node->m_buffer) {
        delete node;
        return false;
    }
    std::memcpy(node->m_buffer, aData, aLength);
    if (aSideLength > 0) std::memcpy(node->m_buffer + aLength, aSide, aSideLength);
    node->m_length = aLength;
    node->m_sideLength = aSideLength;
    Guard guard(m_mutex);
    m_nodes.push_back(node);
    m_readable.Signal();
    return true;
}

bool CRtCodecQueue::Read(unsigned char* aOut, int aCapacity, int& aLength, void* aSide,
                         int aSideCapacity, int& aSideLength) {
    if (!aOut) return false;
    _DynamicNode* node = nullptr;
    {
        Guard guard(m_mutex);
        if (!Readable()) return false;
        // Once unlinked, the node belongs to this reader alone, so copying and freeing it need no
        // lock.
        node = m_nodes.front();
        m_nodes.pop_front();
    }
    aLength = std::max(0, std::min(aCapacity, node->m_length));
    std::memcpy(aOut, node->m_buffer, aLength);
    if (aSide) {
        aSideLength = std::max(0, std::min(aSideCapacity, node->m_sideLength));
        // The record starts after the full stored frame, even when the copy above was cut short;
        // whatever did not fit is lost with the node.
        std::memcpy(aSide, node->m_buffer + node->m_length, aSideLength);
    }
    delete[] node->m_buffer;
    delete node;
    return true;
}

int CRtCodecQueue::GetNodeNum() {
    Guard guard(m_mutex);
    return static_cast<int>(m_nodes.size());
}

void CRtCodecQueue::Start() {
    Guard guard(m_mutex);
    m_aborted = 0;
    m_readable.Broadcast();
}

void CRtCodecQueue::Abort() {
    Guard guard(m_mutex);
    m_aborted = 1;
}

void CRtCodecQueue::Reset() {
    Guard guard(m_mutex);
    FreeNodes();
}

unsigned long CRtCodecQueue::GetWakeGeneration() {
    Guard guard(m_mutex);
    return m_generation;
}

void CRtCodecQueue::WaitForFrame(unsigned long aGeneration, int aMilliseconds) {
    Guard guard(m_mutex);
    // A Wake that came after the caller took its number has changed the generation, so it is
    // noticed here instead of being slept through.
    if (Readable() || m_generation != aGeneration) return;
    // 1500 ms splits into 1 second and 500000 microseconds.
    CRtTimeValue limit(aMilliseconds / 1000, (aMilliseconds % 1000) * 1000);
    m_readable.Wait(&limit);
}

void CRtCodecQueue::Wake() {
    Guard guard(m_mutex);
    ++m_generation;
    m_readable.Broadcast();
}
