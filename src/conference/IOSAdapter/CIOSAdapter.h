#ifndef CIOS_ADAPTER_H
#define CIOS_ADAPTER_H

#include <pthread.h>

#include "h/SDKInterfaces/interfaces.h"
#include "util/h/RtMutex.h"
#include "util/h/RtReferenceControl.h"

class CAdapterAudio;
class CAdapterChat;
class CAdapterConfClient;
class CAdapterDs;
class CAdapterFt;
class CAdapterVideo;
class CRtThread;
class IConfControllerComponent;

// The library root's working half: owns the component controller, moves the library's main
// thread onto an operating-system thread of its own and owns the six facades bound to it.
// One process-wide object. Initialisation and release run on the client's GUI thread with no
// lock; the facade pointers change only there, so the client must not call a facade meanwhile.
class CIOSAdapter : public CRtReferenceControlT<CRtMutexThread>, public IConfController {
public:
    static CIOSAdapter* GetInstance();

    ~CIOSAdapter() override;

    // Starts the main thread (once per process), creates the components anew and six new
    // facades; the controller's result, or -1 without a controller.
    int ConfInit(char* aName, int aLength) override;
    // Destroys the facades and the components; the threads stay.
    int ConfExit(char* aName, int aLength) override;

    // Null when the controller could not be made.
    IConfControllerComponent* GetControllerComponent() const { return m_pController; }
    // Null before the first ConfInit and without a thread manager.
    CRtThread* GetMainThread() const { return m_pMainThread; }
    CAdapterConfClient* GetConfClient() const { return m_pConfClient; }
    CAdapterChat* GetChat() const { return m_pChat; }
    CAdapterDs* GetDs() const { return m_pDs; }
    CAdapterVideo* GetVideo() const { return m_pVideo; }
    CAdapterAudio* GetAudio() const { return m_pAudio; }
    CAdapterFt* GetFt() const { return m_pFt; }

    void DestroyComponents();
    // Moves the main thread off the calling thread unless it runs elsewhere already; false
    // without a main thread.
    bool StartRtThread();

private:
    CIOSAdapter();

    // Calls still queued for the main thread go to the facades and components about to be
    // destroyed: let the main thread run them first.
    void LetMainThreadRunQueuedCalls();

    IConfControllerComponent* m_pController;  // owned
    pthread_t m_selfThreadID;
    CRtThread* m_pMainThread;  // not owned: the thread manager's
    CAdapterChat* m_pChat;     // the six facades, owned
    CAdapterConfClient* m_pConfClient;
    CAdapterDs* m_pDs;
    CAdapterVideo* m_pVideo;
    CAdapterAudio* m_pAudio;
    CAdapterFt* m_pFt;

    CIOSAdapter(const CIOSAdapter&) = delete;
    CIOSAdapter& operator=(const CIOSAdapter&) = delete;
};

#endif
