#ifndef I_CONF_CLIENT_COMPONENT_H
#define I_CONF_CLIENT_COMPONENT_H

#include "h/SDKInterfaces/IComponentBase.h"
#include "h/SDKInterfaces/interfaces.h"
#include "h/SDKInterfaces/IConfData.h"
#include "h/SDKInterfaces/tagComponetNode.h"

class CConfClient;

// The conference client as a component: what the component controller creates for type 1.
// Forwards every call unchanged; after DestroyComponent it holds no client and answers 0,
// null or nothing. Adds no lock and no thread switch: callers are on the library's main
// thread already.
class IConfClientComponent : public IConfClient, public IComponentBase {
public:
    static IConfClientComponent* CreateInstance(IConfClientComponent** aComponent);
    // Destroys the client first, then the wrapper; the pointer becomes null.
    static IConfClientComponent** DestoryInstance(IConfClientComponent** aComponent);

    int JoinConference(const char* aParam, int aLength) override;
    int LeaveConference(int aReason) override;
    void GetSelfID(unsigned int* aId) override;
    void CloseConference() override;
    void KickUser(unsigned int aUserId) override;
    void UserRole2Host(unsigned int aUserId) override;
    void UserRole2Attendee(unsigned int aUserId) override;
    void SetUserRole(unsigned int aUserId, unsigned int aOldRole, unsigned int aNewRole) override;
    void SetUserPriviledge(unsigned int aUnused, unsigned int aPriviledge) override;
    void SetUserName(unsigned int aUserId, char* aName, int aLength) override;
    void BeginRecord(bool aStart) override;
    void InvitePhones(char* aNumber, int aNumberLength, char* aName, int aNameLength) override;
    void CancelInvitePhone(char* aNumber, int aLength) override;
    void CallRespose(bool aAccept, int aValue, unsigned long aUserId) override;

    virtual void SetSink(IConfClientSink* aSink);
    virtual IConfClientSink* GetSink();
    virtual void SetComponents(tagComponetNode** aComponents, int aCount);
    virtual void SetConfdata(IConfData* aConfData);
    int GetComponentType() override;
    void DestroyComponent() override;
    // Leaves the client alone: release the wrapper through DestoryInstance.
    virtual ~IConfClientComponent();

protected:
    // The client to wrap; owned from here on.
    explicit IConfClientComponent(CConfClient* aClient);

private:
    CConfClient* m_pClient;

    IConfClientComponent(const IConfClientComponent&) = delete;
    IConfClientComponent& operator=(const IConfClientComponent&) = delete;
};

#endif
