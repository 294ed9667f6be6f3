#ifndef TAG_COMPONENT_SET_H
#define TAG_COMPONENT_SET_H

class IConfClientComponent;
class IChatComponent;
class IVideoComponent;
class IAudioComponent;
class IConfDataComponent;
class IDSComponent;
class IASComponent;
class IFTComponent;

// The components as the library root sees them; each pointer is the one its CreateInstance
// returned, and all are null before the components are made and after they are destroyed.
struct tagComponentSet {
    IConfClientComponent* m_pConfClient = nullptr;
    IChatComponent* m_pChat = nullptr;
    IVideoComponent* m_pVideo = nullptr;
    IAudioComponent* m_pAudio = nullptr;
    IConfDataComponent* m_pConfData = nullptr;
    IDSComponent* m_pDS = nullptr;
    IASComponent* m_pAS = nullptr;
    IFTComponent* m_pFT = nullptr;
};

#endif
