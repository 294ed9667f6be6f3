/*
 * Declares the component that joins the roster interface and the component interface in one
 * object. Instances come from CreateInstance, as the constructor is private, and go through
 * DestoryInstance, which also clears the caller's pointer.
 */
#ifndef I_CONF_DATA_COMPONENT_H
#define I_CONF_DATA_COMPONENT_H

#include "h/SDKInterfaces/IComponentBase.h"
#include "h/SDKInterfaces/IConfData.h"

class CConfData;

// The roster store as a component (type 14): forwards every call to its CConfData. Lives on
// the library's main thread.
class IConfDataComponent : public IConfData, public IComponentBase {
public:
    static IConfDataComponent* CreateInstance(IConfDataComponent** aComponent);
    static IConfDataComponent** DestoryInstance(IConfDataComponent** aComponent);

    void ClearAllRosterInfo() override;
    void GetRosterInfo(unsigned long aUserId, CBrenRosterInfo& aInfo) override;
    void UpdateCBrenRosterInfo(const CBrenRosterInfo& aInfo, UpdateRosterInfoType aType) override;
    // Null when there is no store, so test the result before reading it as a string.
    const char* GetUserInfoXml() override;
    bool GetHostInfo(CBrenRosterInfo& aInfo) override;
    bool HaveH323() override;
    ~IConfDataComponent() override;
    int GetComponentType() override;

private:
    IConfDataComponent();

    CConfData* m_pConfData;  // owned

    // Copying is barred because two copies would delete the same CConfData.
    IConfDataComponent(const IConfDataComponent&) = delete;
    IConfDataComponent& operator=(const IConfDataComponent&) = delete;
};

#endif
