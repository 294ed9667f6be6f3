/*
 * Forwards the client's calls to the CIOSAdapter singleton and keeps no state between them. Start
 * and exit go straight to the adapter, and the getters read its current facades, so a pointer
 * taken from one goes stale at the next ConfInit or ConfExit. SetSinks hands the sink record over
 * on the library's main thread once the conference is initialised, and otherwise on the calling
 * thread. Sinks and the hard-decoding switch reach the components through the controller's
 * component set, in which a component may be null.
 */
#include "conference/IOSAdapter/CConferenceInstance.h"

#include "conference/AS/IASComponent.h"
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
#include "conference/IOSAdapter/CIOSAdapter.h"
#include "conference/Video/IVideoComponent.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/Bind.h"
#include "util/h/RtThreadInterface.h"

CConferenceInstance* CConferenceInstance::GetConferenceInstance() {
    static CConferenceInstance s_instance;
    return &s_instance;
}

int CConferenceInstance::ConfInit(char* aName, int aLength) {
    return CIOSAdapter::GetInstance()->ConfInit(aName, aLength);
}

int CConferenceInstance::ConfExit(char* aName, int aLength) {
    return CIOSAdapter::GetInstance()->ConfExit(aName, aLength);
}

void CConferenceInstance::SetSinks(tagConfComponentSinks& aSinks) {
    CIOSAdapter* adapter = CIOSAdapter::GetInstance();
    // HandSinksToComponents dereferences the controller without testing it, so the test has to be
    // made here.
    if (!adapter->GetControllerComponent()) return;
    // An initialised component reads its sink on the main thread at any time: writing it from
    // another thread would race with the callbacks.
    CRtThread* main = adapter->GetMainThread();
    // The conference client facade exists only between ConfInit and ConfExit, so it stands for
    // "components initialised"; without it the queue stays null and the sinks are written
    // directly.
    IRtEventQueue* queue = main && adapter->GetConfClient() ? main->GetEventQueue() : nullptr;
    // A caller already on the main thread skips the queue and goes to the direct call below, as
    // does one whose SendEvent does not return RT_OK.
    if (queue && !CRtThreadManager::IsEqualCurrentThread(main->GetThreadId()) &&
        queue->SendEvent(Bind::bind(this, &CConferenceInstance::HandSinksToComponents, aSinks)) ==
            RT_OK) {
        return;
    }
    // On the main thread, or with none running: nobody else reads the sinks now.
    HandSinksToComponents(aSinks);
}

void CConferenceInstance::HandSinksToComponents(tagConfComponentSinks aSinks) {
    IConfControllerComponent* controller = CIOSAdapter::GetInstance()->GetControllerComponent();
    const tagComponentSet* set = controller->GetComponentSet();
    // The sink of an absent component is dropped: nothing here keeps it for a component made
    // later.
    if (set->m_pConfClient) set->m_pConfClient->SetSink(aSinks.m_pConfClientSink);
    if (set->m_pChat) set->m_pChat->SetSink(aSinks.m_pChatSink);
    if (set->m_pDS) set->m_pDS->SetSink(aSinks.m_pDsSink);
    if (set->m_pAS) set->m_pAS->SetSink(aSinks.m_pAsSink);
    if (set->m_pAudio) set->m_pAudio->SetSink(aSinks.m_pAudioSink);
    if (set->m_pVideo) set->m_pVideo->SetSink(aSinks.m_pVideoSink);
    if (set->m_pFT) set->m_pFT->SetSink(aSinks.m_pFtSink);
}

IConfClient* CConferenceInstance::GetClient() const {
    return CIOSAdapter::GetInstance()->GetConfClient();
}

IChat* CConferenceInstance::GetChat() const { return CIOSAdapter::GetInstance()->GetChat(); }

IDs* CConferenceInstance::GetDs() const { return CIOSAdapter::GetInstance()->GetDs(); }

IVideo* CConferenceInstance::GetVideo() const { return CIOSAdapter::GetInstance()->GetVideo(); }

IAudio* CConferenceInstance::GetAudio() const { return CIOSAdapter::GetInstance()->GetAudio(); }

IFt* CConferenceInstance::GetFt() const { return CIOSAdapter::GetInstance()->GetFt(); }

void CConferenceInstance::SetHardDecodeSuport(bool aHard) {
    IConfControllerComponent* controller = CIOSAdapter::GetInstance()->GetControllerComponent();
    if (!controller) return;
    // The setting is not remembered either; without this component the call has no effect.
    IASComponent* sharing = controller->GetComponentSet()->m_pAS;
    if (sharing) sharing->SetHardDecodeSuport(aHard);
}
