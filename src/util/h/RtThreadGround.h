#ifndef RT_THREAD_GROUND_H
#define RT_THREAD_GROUND_H

// What the ground's templates (singletons, deferred deletes) take from the
// thread manager, declared here so that a counted class does not pull in the manager's header.
// The thread manager defines them.

class CRtMutexThreadRecursive;
class CRtThread;
class IRtEventQueue;
class IRtTimerQueue;

// The mutex that serialises the first use of every singleton; it is never destroyed.
CRtMutexThreadRecursive* RtGetSingletonMutex();
// The calling thread's timer queue (or a test's stand-in), null off the runtime's threads.
IRtTimerQueue* RtGetCurrentThreadTimerQueue();
// aThread's event queue, or null.
IRtEventQueue* RtGetThreadEventQueue(CRtThread* aThread);

#endif
