#ifndef RT_THREAD_MANAGER_H
#define RT_THREAD_MANAGER_H

#include <pthread.h>

#include <vector>

#include "util/h/RtDefines.h"
#include "util/h/RtMutex.h"

class CRtThread;
class CRtTimeValue;
class IRtReactor;
class IRtEventQueue;
class IRtTimerQueue;

// The process-wide registry of the library's threads by type. Created by its first use, which
// adopts the calling thread as the main thread (type 0) and starts the network thread (type 1)
// before it returns; destroyed by the exit handler, which cleans up the singletons and then
// stops and joins every thread. Lookups are safe from any thread.
class CRtThreadManager {
public:
    enum {
        TT_UNKNOWN = -1,
        TT_MAIN = 0,
        TT_NETWORK = 1,
        TT_CURRENT = 3,  // in lookups only: the calling thread
        TT_USER_DEFINE_BASE = 1000,
    };
    // Bit 0 joinable, else bit 1 detached; 0 counts as joinable.
    typedef int TFlag;
    enum { TF_JOINABLE = 1, TF_DETACHED = 2 };

    // Makes the network thread: creates and starts, with the given type and joinable, the
    // thread that runs the reactor, returning once its reactor is open; on failure it cleans up
    // after itself and returns the code. Installed by the network code.
    typedef RtResult (*NetworkThreadSpawner)(int aType, CRtThread*& aThread);
    static void SetNetworkThreadSpawner(NetworkThreadSpawner aSpawner);

    // Null when adopting the main thread failed, and after the exit clean-up has run.
    static CRtThreadManager* Instance();
    // The exit handler.
    static void CleanupOnlyOne();

    RtResult InitMainThread(int aArgc, char** aArgv);

    // For TT_CURRENT the registered thread that is the calling thread; otherwise the first of
    // that type. Null when none.
    CRtThread* GetThread(int aType);
    IRtReactor* GetThreadReactor(int aType);
    IRtEventQueue* GetThreadEventQueue(int aType);
    IRtTimerQueue* GetThreadTimerQueue(int aType);

    // A task thread of the next user type (1001 first), with a timer queue unless
    // aWithTimerQueue is 0.
    RtResult CreateUserTaskThread(CRtThread*& aThread, TFlag aFlag = TF_JOINABLE,
                                  int aWithTimerQueue = 1);
    int GetAndIncreamUserType();

    RtResult RegisterThread(CRtThread* aThread);
    RtResult UnregisterThread(CRtThread* aThread);

    RtResult SpawnNetworkThread_i();
    // Both refuse with RT_ERROR_FAILURE unless called on the main thread.
    RtResult StopAllThreads(CRtTimeValue* aTimeout = nullptr);
    RtResult JoinAllThreads();

    // Guards singleton creation and the exit clean-up list.
    static CRtMutexThreadRecursive* GetSingletonMutex();
    // The timer queue of the calling thread's framework thread; null when it has none.
    static IRtTimerQueue* GetCurrentThreadTimerQueue();
    // Overrides that answer for the calling thread, null meaning "no timer queue"; for threads
    // that drive timers outside the framework's threads, such as tests.
    static void SetCurrentThreadTimerQueue(IRtTimerQueue* aQueue);

    static pthread_t GetThreadSelfId() { return pthread_self(); }
    static bool IsThreadEqual(pthread_t aLeft, pthread_t aRight) {
        return pthread_equal(aLeft, aRight) != 0;
    }
    static bool IsEqualCurrentThread(pthread_t aThreadId) {
        return IsThreadEqual(aThreadId, GetThreadSelfId());
    }
    bool IsEqualCurrentThread(int aType);

    // Sleeps the whole time, resuming after interruptions.
    static void SleepMs(unsigned aMilliseconds);
    static RtResult SocketStartup() { return RT_OK; }
    static RtResult SocketCleanup() { return RT_OK; }
    // 1: the network thread is a thread of its own with its own reactor.
    static int GetNetworkThreadModule() { return 1; }

private:
    CRtThreadManager();
    ~CRtThreadManager();

    void RunExitSequence();
    void CleanupSingletons_i();
    std::vector<CRtThread*> CopyRegistry();
    CRtThread* FindThread_l(int aType) const RT_REQUIRES(m_RegistryMutex);

    mutable CRtMutexThread m_RegistryMutex;
    std::vector<CRtThread*> m_Threads RT_GUARDED_BY(m_RegistryMutex);  // in registration order
    int m_nUserType RT_GUARDED_BY(m_RegistryMutex);
    CRtThread* m_pNetworkThread;

    CRtThreadManager(const CRtThreadManager&) = delete;
    CRtThreadManager& operator=(const CRtThreadManager&) = delete;
};

#endif
