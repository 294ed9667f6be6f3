#ifndef C_VIDEO_DATA_QUEUE_H
#define C_VIDEO_DATA_QUEUE_H

#include <list>

#include "util/h/RtMutex.h"

class CVideoData;

// A FIFO of owned packet copies for one channel (0 for the sender); every operation takes the
// queue's own lock, so any thread may call it.
class CVideoDataQueue {
public:
    // Received packets beyond this many wait for nobody: they are dropped.
    static constexpr int kMaxReceived = 300;

    explicit CVideoDataQueue(unsigned long channel);
    ~CVideoDataQueue();

    // A copy of a received packet for this queue's channel, while fewer than 300 wait.
    void InsertPacket(unsigned long channel, const unsigned char* bytes, int length);
    // A copy of a packet to send, with its priority; no limit.
    void InsertRtpPacket(unsigned long id, const unsigned char* bytes, int length, int priority);
    // The oldest record, now the caller's, or null.
    CVideoData* PopFrontPacket();
    void ClearAllPacket();
    int Size();

private:
    std::list<CVideoData*> m_packets RT_GUARDED_BY(m_mutex);
    CRtMutexThread m_mutex;
    const unsigned long m_channel;

    CVideoDataQueue(const CVideoDataQueue&) = delete;
    CVideoDataQueue& operator=(const CVideoDataQueue&) = delete;
};

#endif
