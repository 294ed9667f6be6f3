/*
 * Declares a component that answers both the component interface and the file-transfer interface
 * from one object, which holds a CFt. Attach, Detach and SetUserInfo come in through the first
 * base, the FT_ calls through the second, and results have a way back through the sink, which the
 * holder of the component sets.
 */
#ifndef I_FT_COMPONENT_H
#define I_FT_COMPONENT_H

#include "h/SDKInterfaces/IComponentBaseEx.h"
#include "h/SDKInterfaces/interfaces.h"

class CFt;

// The file-transfer component (type 7) as the controller and the facade see it; every call
// goes to the component behind it.
class IFTComponent : public IComponentBaseEx, public IFt {
public:
    static IFTComponent* CreateInstance(IFTComponent** aComponent);
    static IFTComponent** DestoryInstance(IFTComponent** aComponent);

    IFTComponent();
    virtual ~IFTComponent();

    int GetComponentType() override;
    int Attach(ISessionClient* aSession) override;
    int Detach(int aReason) override;
    void SetUserInfo(const CBrenRosterInfo& aInfo) override;
    // These three have empty bodies, so security, recording and H.323 changes have no effect on
    // this component.
    void SetSecurity(bool) override {}
    void BeginRecord(bool) override {}
    void SetH323UserInside(bool) override {}
    // Not owned; null allowed.
    virtual void SetSink(IFtSink* aSink);
    IFtSink* GetSink() const;

    int FT_Update_File(std::string aPath, int& aHandle, int aSize,
                       std::string aDescription) override;
    int FT_Cancel_DownLoadFile(int aHandle) override;
    int FT_Cancel_UpdateFile(int aHandle) override;
    int FT_Delete_File(int aHandle) override;
    int FT_Set_MaxFileSize(int aMegabytes) override;
    int FT_DownLoad_File(int aHandle, std::string aSavePath) override;
    bool FT_Get_FileInfo(int aHandle, tagConfBrenFileInfo& aInfo) override;
    int FT_CleanUpFileList() override;
    int FT_Set_TransferConfig(int aUnused, int aBlockKilobytes, int aMaxMegabytes) override;
    int FT_init(int aUnused, int aBlockKilobytes, int aMaxMegabytes) override;

    // Lends the owned object: callers must not delete it or keep it longer than this component.
    CFt* GetImpl() const { return m_pFt; }

private:
    CFt* m_pFt;  // owned

    // A copy would hold the same m_pFt, leaving two owners for one object.
    IFTComponent(const IFTComponent&) = delete;
    IFTComponent& operator=(const IFTComponent&) = delete;
};

#endif
