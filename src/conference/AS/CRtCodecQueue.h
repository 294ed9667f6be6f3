#ifndef C_RT_CODEC_QUEUE_H
#define C_RT_CODEC_QUEUE_H

#include <list>

#include "util/h/RtConditionVariable.h"
#include "util/h/RtMutex.h"
#include "util/h/RtThreadAnnotations.h"

// One queued frame: the frame bytes followed by its side record, in one owned buffer.
struct _DynamicNode {
    unsigned char* m_buffer = nullptr;
    int m_length = 0;
    int m_sideLength = 0;
};

// The process-wide queue of whole screen frames between the library's main thread, which
// writes them, and the viewer's decoding thread, which reads them. Any thread; every operation
// takes the queue's mutex. A reader may wait for a frame instead of polling for one.
class CRtCodecQueue {
public:
    static CRtCodecQueue* GetInstance();

    CRtCodecQueue();
    virtual ~CRtCodecQueue();

    // Refused for no data, no length, or a side pointer without a length or the reverse.
    virtual bool Write(unsigned char* aData, int aLength, void* aSide, int aSideLength);
    // Takes the oldest frame, cut to the capacities; false when aborted or empty.
    virtual bool Read(unsigned char* aOut, int aCapacity, int& aLength, void* aSide,
                      int aSideCapacity, int& aSideLength);
    virtual int GetNodeNum();
    virtual void Start();
    virtual void Abort();
    virtual void Reset();

    // What the wake-ups so far count; a reader takes it before it decides to wait.
    unsigned long GetWakeGeneration();
    // Waits until a frame can be read, until Wake is called after `aGeneration` was taken, or
    // until the limit passes.
    void WaitForFrame(unsigned long aGeneration, int aMilliseconds);
    // Ends every wait, for a reader that is being stopped.
    void Wake();

private:
    void FreeNodes() RT_REQUIRES(m_mutex);
    bool Readable() const RT_REQUIRES(m_mutex) { return !m_aborted && !m_nodes.empty(); }

    CRtMutexThread m_mutex;
    std::list<_DynamicNode*> m_nodes RT_GUARDED_BY(m_mutex);  // owned, oldest first
    int m_aborted RT_GUARDED_BY(m_mutex) = 0;
    CRtConditionVariableThread m_readable;
    unsigned long m_generation RT_GUARDED_BY(m_mutex) = 0;

    CRtCodecQueue(const CRtCodecQueue&) = delete;
    CRtCodecQueue& operator=(const CRtCodecQueue&) = delete;
};

#endif
