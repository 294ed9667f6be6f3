#ifndef I_CHAT_COMPONENT_H
#define I_CHAT_COMPONENT_H

#include "h/SDKInterfaces/interfaces.h"
#include "h/SDKInterfaces/IComponentBaseEx.h"
#include "h/SDKInterfaces/IConfData.h"

class CChat;

// The chat as a component (type 4): forwards every call to its CChat, and answers 0 without
// one. Lives on the library's main thread.
class IChatComponent : public IChat, public IComponentBaseEx {
public:
    static IChatComponent* CreateInstance(IChatComponent** aComponent);
    static IChatComponent** DestoryInstance(IChatComponent** aComponent);

    int SendData(unsigned int aUserId, const char* aSender, int aSenderLength, const char* aMessage,
                 int aMessageLength, bool aToAll) override;
    void SendChatPermission(int aPermission) override;
    ~IChatComponent() override;
    int Attach(ISessionClient* aSession) override;
    int Detach(int aReason) override;
    int GetComponentType() override;
    void SetSecurity(bool aOn) override;
    void BeginRecord(bool aStart) override;
    void SetH323UserInside(bool aInside) override;
    // The chat takes the participant's record from its session, not from here.
    void SetUserInfo(const CBrenRosterInfo& aInfo) override;
    virtual void SetSink(IChatSink* aSink);
    virtual void SetConfData(IConfData* aConfData);

private:
    IChatComponent();

    CChat* m_pChat;  // owned

    IChatComponent(const IChatComponent&) = delete;
    IChatComponent& operator=(const IChatComponent&) = delete;
};

#endif
