/*
 * Builds and tears down the set of conference components. ConfInit destroys what an earlier call
 * left, creates the components, hands the list and the roster store to those that take them, and
 * then notifies the sink; ConfExit only destroys. A component is reachable through its typed
 * pointer in m_set, by which it is released, and through a node in m_ppComponents, indexed by
 * type. CreateComponent fills both and DestroyAllComponents empties both, so a new component type
 * has to be added to each of them.
 */
#include "conference/ConfController/CConfController.h"

#include "conference/AS/IASComponent.h"
#include "conference/Audio_mac/IAudioComponent.h"
#include "conference/Chat/IChatComponent.h"
#include "conference/ConfClient/IConfClientComponent.h"
#include "conference/ConfData/IConfDataComponent.h"
#include "conference/Ds/IDSComponent.h"
#include "conference/FT/IFTComponent.h"
#include "conference/Video/IVideoComponent.h"
#include "util/h/RtDebug.h"

namespace {

// The roster store first, so that it exists when the others are handed it.
const int kCreationOrder[] = {
    COMPONENT_TYPE_CONFDATA, COMPONENT_TYPE_CONFCLIENT, COMPONENT_TYPE_CHAT,  COMPONENT_TYPE_DS,
    COMPONENT_TYPE_AS,       COMPONENT_TYPE_VIDEO,      COMPONENT_TYPE_AUDIO, COMPONENT_TYPE_FT};

// Takes the pointer by reference so that DestoryInstance receives the address of the m_set member
// itself and can null it, as IConfClientComponent's does. With a copy the member would keep
// pointing at a deleted object.
template <class Component>
void Destroy(Component*& aComponent, const char* aName) {
    if (!aComponent) return;
    Component::DestoryInstance(&aComponent);
    RT_INFO_TRACE("CConfController::DestroyAllComponents " << aName << "::DestoryInstance end");
}

}  // namespace

CConfController::CConfController() : m_ppComponents(nullptr), m_pSink(nullptr) {}

// The nodes are the controller's own even when the components outlive it.
CConfController::~CConfController() { FreeList(); }

void CConfController::FreeList() {
    if (!m_ppComponents) return;
    // Slots without a component are null, and deleting null does nothing. Only the nodes are freed
    // here, not the components they point to.
    for (int i = 0; i < kListSize; ++i) delete m_ppComponents[i];
    delete[] m_ppComponents;
    m_ppComponents = nullptr;
}

void CConfController::SetSink(IConfControllerSink* aSink) { m_pSink = aSink; }

tagComponentSet* CConfController::GetComponentSet() { return &m_set; }

// Stores without checking: the caller must have allocated the list, checked the range and found
// the slot empty, or the node already there would be lost.
void CConfController::PutNode(int aType, IComponentBase* aComponent) {
    tagComponetNode* node = new tagComponetNode;
    node->m_pComponent = aComponent;
    node->m_nType = aType;
    m_ppComponents[aType] = node;
}

void CConfController::CreateComponent(int aType) {
    // The type doubles as the slot index, so only 0 to 15 may go further.
    if (aType < 0 || aType >= kListSize) return;
    // The trailing parentheses null the slots. Without them the occupancy test below and the
    // deletes in FreeList would read indeterminate pointers.
    if (!m_ppComponents) m_ppComponents = new tagComponetNode*[kListSize]();
    // A second component of one type would leave the first without an owner.
    if (m_ppComponents[aType]) return;
    switch (aType) {
        case COMPONENT_TYPE_CONFCLIENT:
            IConfClientComponent::CreateInstance(&m_set.m_pConfClient);
            // The wrapper has two base classes, and the cast selects its IComponentBase part. That
            // part's address may differ from the object's own, so a node's pointer must be
            // converted with a proper cast, not reinterpreted.
            PutNode(aType, static_cast<IComponentBase*>(m_set.m_pConfClient));
            break;
        case COMPONENT_TYPE_AS:
            IASComponent::CreateInstance(&m_set.m_pAS);
            PutNode(aType, m_set.m_pAS);
            break;
        case COMPONENT_TYPE_DS:
            IDSComponent::CreateInstance(&m_set.m_pDS);
            PutNode(aType, m_set.m_pDS);
            break;
        case COMPONENT_TYPE_CHAT:
            IChatComponent::CreateInstance(&m_set.m_pChat);
            // Names the base to go through; from IComponentBaseEx the conversion to IComponentBase
            // is implicit.
            PutNode(aType, static_cast<IComponentBaseEx*>(m_set.m_pChat));
            break;
        case COMPONENT_TYPE_FT:
            IFTComponent::CreateInstance(&m_set.m_pFT);
            PutNode(aType, m_set.m_pFT);
            break;
        case COMPONENT_TYPE_VIDEO:
            IVideoComponent::CreateInstance(&m_set.m_pVideo);
            PutNode(aType, m_set.m_pVideo);
            break;
        case COMPONENT_TYPE_AUDIO:
            IAudioComponent::CreateInstance(&m_set.m_pAudio);
            PutNode(aType, m_set.m_pAudio);
            break;
        case COMPONENT_TYPE_CONFDATA:
            IConfDataComponent::CreateInstance(&m_set.m_pConfData);
            PutNode(aType, static_cast<IComponentBase*>(m_set.m_pConfData));
            break;
        default:
            break;  // no component of that type
    }
}

int CConfController::ConfInit(char*, int) {
    // Has to precede the creations: CreateComponent skips a type whose slot is filled, so the old
    // components would otherwise stay.
    DestroyAllComponents();
    for (int type : kCreationOrder) CreateComponent(type);

    IConfData* confData = m_set.m_pConfData;
    if (m_set.m_pConfClient) {
        // The wiring waits until the loop is done, so the list is complete. The client gets all 16
        // slots, nulls included, not a compact list of the eight components.
        m_set.m_pConfClient->SetComponents(m_ppComponents, kListSize);
        m_set.m_pConfClient->SetConfdata(confData);
    }
    if (m_set.m_pChat) m_set.m_pChat->SetConfData(confData);
    if (m_set.m_pDS) m_set.m_pDS->SetConfData(confData);
    if (m_set.m_pAudio) m_set.m_pAudio->SetConfData(confData);

    RT_INFO_TRACE_THIS("int CConfController::ConfInit(char* param, int length)m_ControllerSink::"
                       << static_cast<void*>(m_pSink));
    // Comes last, so that a sink which asks for the component set from within the callback finds
    // the components made and wired.
    if (m_pSink) {
        RT_INFO_TRACE_THIS("m_ControllerSink->OnConfInit(4564);" << static_cast<void*>(m_pSink));
        m_pSink->OnConfInit(kConfInitValue);
    }
    return 0;
}

int CConfController::ConfExit(char*, int) {
    // The sink is neither told nor forgotten; a later ConfInit reports to the same one.
    DestroyAllComponents();
    return 0;
}

void CConfController::DestroyAllComponents() {
    // The conference client borrows the list, so it goes first and the list last.
    Destroy(m_set.m_pConfClient, "IConfClientComponent");
    Destroy(m_set.m_pChat, "IChatComponent");
    Destroy(m_set.m_pConfData, "IConfDataComponent");
    Destroy(m_set.m_pDS, "IDSComponent");
    Destroy(m_set.m_pAS, "IASComponent");
    Destroy(m_set.m_pVideo, "IVideoComponent");
    Destroy(m_set.m_pAudio, "IAudioComponent");
    Destroy(m_set.m_pFT, "IFTComponent");
    // GetComponentList returns null from here until CreateComponent allocates a new list.
    FreeList();
}
