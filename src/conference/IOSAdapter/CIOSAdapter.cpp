/*
 * Starts and stops the conference library for the client and owns the controller and the six
 * facades in between. ConfInit finds the main thread, starts it on a thread of its own,
 * initialises the controller and then builds each facade over the matching component. ConfExit
 * goes the other way: queued calls run first, the facades are deleted, and the controller releases
 * its components on the main thread. Both may be repeated, since the controller and the main
 * thread outlast a conference.
 */
#include "conference/IOSAdapter/CIOSAdapter.h"

#include "Common/sdcommon/CSDService.h"
#include "conference/Audio_mac/IAudioComponent.h"
#include "conference/Chat/IChatComponent.h"
#include "conference/ConfClient/IConfClientComponent.h"
#include "conference/ConfController/IConfControllerComponent.h"
#include "conference/Ds/IDSComponent.h"
#include "conference/FT/IFTComponent.h"
#include "conference/IOSAdapter/CAdapterAudio.h"
#include "conference/IOSAdapter/CAdapterChat.h"
#include "conference/IOSAdapter/CAdapterConfClient.h"
#include "conference/IOSAdapter/CAdapterDs.h"
#include "conference/IOSAdapter/CAdapterFt.h"
#include "conference/IOSAdapter/CAdapterVideo.h"
#include "conference/Video/IVideoComponent.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/Bind.h"
#include "util/h/Function.h"
#include "util/h/RtDebug.h"
#include "util/h/RtThreadInterface.h"

CIOSAdapter* CIOSAdapter::GetInstance() {
    static CIOSAdapter s_adapter;
    return &s_adapter;
}

CIOSAdapter::CIOSAdapter()
    : m_pController(nullptr),
      m_selfThreadID(),
      m_pMainThread(nullptr),
      m_pChat(nullptr),
      m_pConfClient(nullptr),
      m_pDs(nullptr),
      m_pVideo(nullptr),
      m_pAudio(nullptr),
      m_pFt(nullptr) {
    // On failure the pointer stays null, which ConfInit and ConfExit answer with -1.
    IConfControllerComponent::CreateInstance(&m_pController);
}

CIOSAdapter::~CIOSAdapter() {
    IConfControllerComponent::DestoryInstance(&m_pController);
    DestroyComponents();
}

int CIOSAdapter::ConfInit(char* aName, int aLength) {
    // Taken before StartRtThread, which compares it with the main thread's id.
    m_selfThreadID = CRtThreadManager::GetThreadSelfId();
    // The thread manager's first use adopts the calling thread as the main thread.
    CRtThreadManager* manager = CRtThreadManager::Instance();
    m_pMainThread = manager ? manager->GetThread(CRtThreadManager::TT_MAIN) : nullptr;
    StartRtThread();
    if (!m_pController) return -1;

    // The conferences make the shared-data service on their first need for it, on this thread.
    ISDService::SetMaker(&CSDService::Make);
    // On a repeated ConfInit the old facades still exist, so their queued calls run before the
    // controller renews the components; on the first one m_pConfClient is null and this returns at
    // once.
    LetMainThreadRunQueuedCalls();
    int result = m_pController->ConfInit(aName, aLength);
    // The old facades are bound to the previous components, and the assignments below would leak
    // them.
    DestroyComponents();

    // The facades are built whatever result says, so a non-null facade does not prove a successful
    // start; the caller has to look at the return value.
    tagComponentSet* set = m_pController->GetComponentSet();
    m_pConfClient = new CAdapterConfClient(m_pMainThread, set->m_pConfClient);
    set = m_pController->GetComponentSet();
    m_pChat = new CAdapterChat(m_pMainThread, set->m_pChat);
    set = m_pController->GetComponentSet();
    m_pDs = new CAdapterDs(m_pMainThread, set->m_pDS);
    set = m_pController->GetComponentSet();
    m_pVideo = new CAdapterVideo(set->m_pVideo);
    set = m_pController->GetComponentSet();
    m_pAudio = new CAdapterAudio(m_pMainThread, set->m_pAudio);
    set = m_pController->GetComponentSet();
    m_pFt = new CAdapterFt(m_pMainThread, set->m_pFT);
    return result;
}

int CIOSAdapter::ConfExit(char* aName, int aLength) {
    // Queued calls may still use a facade, and the facades refer to components, so the calls run
    // first, the facades go next and the components last.
    LetMainThreadRunQueuedCalls();
    DestroyComponents();
    if (!m_pController) return -1;
    // The components live on the main thread and keep their timers in its queue: they are
    // destroyed there, or a timer they cancel races the loop that runs them.
    if (m_pMainThread && !CRtThreadManager::IsEqualCurrentThread(m_pMainThread->GetThreadId())) {
        IRtEventQueue* queue = m_pMainThread->GetEventQueue();
        // The send returns after the call has run, so aName need only stay valid until then. A
        // successful send gives 0 without passing on the controller's own result; a failed one
        // falls through to the direct call.
        if (queue && queue->SendEvent(Bind::bind(m_pController, &IConfControllerComponent::ConfExit,
                                                 aName, aLength)) == RT_OK)
            return 0;
    }
    return m_pController->ConfExit(aName, aLength);
}

// Each pointer is nulled after its delete, so ConfExit followed by ConfInit, which runs this
// twice, deletes nothing twice.
void CIOSAdapter::DestroyComponents() {
    delete m_pDs;
    m_pDs = nullptr;
    delete m_pAudio;
    m_pAudio = nullptr;
    delete m_pVideo;
    m_pVideo = nullptr;
    delete m_pChat;
    m_pChat = nullptr;
    delete m_pConfClient;
    m_pConfClient = nullptr;
    delete m_pFt;
    m_pFt = nullptr;
}

bool CIOSAdapter::StartRtThread() {
    RT_INFO_TRACE("CIOSAdapter::StartRtThread(void)");
    if (!m_pMainThread) return false;
    m_pMainThread->CreateIndirection(CRtThreadManager::TT_MAIN, CRtThreadManager::TF_JOINABLE);
    RT_INFO_TRACE("CIOSAdapter::StartRtThread, m_pMainThread" << m_pMainThread->GetThreadId());
    if (CRtThreadManager::IsThreadEqual(m_selfThreadID, m_pMainThread->GetThreadId())) {
        RT_INFO_TRACE("m_selfThreadID==m_pMainThread->GetThreadId()");
    } else {
        // From here on the member names the library's main thread and not the caller of ConfInit:
        // with caller 5 and main thread 9 it changes from 5 to 9.
        m_selfThreadID = m_pMainThread->GetThreadId();
    }
    return true;
}

void CIOSAdapter::LetMainThreadRunQueuedCalls() {
    // Without a conference client facade no conference is initialised, so no call to a facade can
    // be waiting.
    if (!m_pConfClient || !m_pMainThread) return;
    if (CRtThreadManager::IsEqualCurrentThread(m_pMainThread->GetThreadId())) return;
    IRtEventQueue* queue = m_pMainThread->GetEventQueue();
    // The queue runs in arrival order: once an empty call has run, every earlier one has.
    if (queue) queue->SendEvent(new Function::Functor);
}
