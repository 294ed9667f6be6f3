#ifndef I_DS_COMPONENT_H
#define I_DS_COMPONENT_H

#include "h/SDKInterfaces/IComponentBaseEx.h"
#include "h/SDKInterfaces/IConfData.h"
#include "h/SDKInterfaces/interfaces.h"
#include "h/SDKInterfaces/tagComponetNode.h"

class CDs;

// The document-sharing component (type 3) as the controller and the client see it: a facade
// over the component that owns it. Library's main thread.
class IDSComponent : public IComponentBaseEx, public IDs {
public:
    static IDSComponent* CreateInstance(IDSComponent** aComponent);
    static IDSComponent** DestoryInstance(IDSComponent** aComponent);

    int GetComponentType() override;
    int Attach(ISessionClient* aSession) override;
    int Detach(int aReason) override;
    void SetUserInfo(const CBrenRosterInfo& aInfo) override;
    void SetSecurity(bool) override {}
    void BeginRecord(bool) override {}
    void SetH323UserInside(bool) override {}
    // Not owned; null allowed.
    virtual void SetSink(IDsSink* aSink);
    int SendCommend(void* aCommand) override;
    // Kept for roster look-ups; not owned, outlives the component.
    virtual void SetConfData(IConfData* aConfData);

    IDsSink* GetSink() const;
    IConfData* GetConfData() const;
    CDs* GetDs() const { return m_pDs; }
    virtual ~IDSComponent();

private:
    IDSComponent();
    IDSComponent(const IDSComponent&) = delete;
    IDSComponent& operator=(const IDSComponent&) = delete;

    CDs* m_pDs;  // owned
};

#endif
