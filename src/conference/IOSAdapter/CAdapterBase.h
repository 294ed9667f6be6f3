#ifndef CADAPTER_BASE_H
#define CADAPTER_BASE_H

#include <pthread.h>

#include "util/h/Function.h"

class CRtThread;

// The thread switch every facade holds: tells whether the caller is on the library's main
// thread and hands a bound call over to it. The main thread and its identity are recorded once,
// at construction; after that any thread may call, and no lock is taken.
class CAdapterBase {
public:
    // The aAsync values of Switch2MainThread.
    enum { kSend = 0, kPost = 1 };

    // aMainThread: borrowed, outlives the facade; null when there is no main thread.
    explicit CAdapterBase(CRtThread* aMainThread);

    // True on the main thread recorded at construction; false everywhere without one.
    bool IsOnMainThread() const;
    pthread_t GetMainThreadId() const { return m_mainThreadId; }

    // Takes the bound call: a non-zero aAsync posts it (0 once queued), zero sends it and waits
    // until the main thread has run it (0, whatever the operation returned). The stopped queue
    // of the main thread gives RT_ERROR_NOT_INITIALIZED, no main thread -1; in both cases the
    // call is destroyed unrun.
    int Switch2MainThread(Function::Functor* aCall, int aAsync);

private:
    CRtThread* m_pMainThread;
    pthread_t m_mainThreadId;
    bool m_bHasMainThreadId;
};

#endif
