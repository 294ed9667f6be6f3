#ifndef I_FT_COMPONENT_H
#define I_FT_COMPONENT_H

#include "h/SDKInterfaces/CIdleComponentBase.h"
#include "h/SDKInterfaces/interfaces.h"
#include "h/SDKInterfaces/tagComponetNode.h"

// The file-transfer component (type 7); it takes its session and sends no file yet: every IFt
// call answers 0 or false and leaves its out-arguments alone.
class IFTComponent : public CIdleComponentBase<COMPONENT_TYPE_FT>, public IFt {
public:
    static IFTComponent* CreateInstance(IFTComponent** aComponent) {
        IFTComponent* component = new IFTComponent;
        if (aComponent) *aComponent = component;
        return component;
    }
    static IFTComponent** DestoryInstance(IFTComponent** aComponent) {
        if (aComponent && *aComponent) {
            delete *aComponent;
            *aComponent = nullptr;
        }
        return aComponent;
    }

    // Not owned; null allowed.
    virtual void SetSink(IFtSink* aSink) { m_pSink = aSink; }
    IFtSink* GetSink() const { return m_pSink; }

    int FT_Update_File(std::string, int&, int, std::string) override { return 0; }
    int FT_Cancel_DownLoadFile(int) override { return 0; }
    int FT_Cancel_UpdateFile(int) override { return 0; }
    int FT_Delete_File(int) override { return 0; }
    int FT_Set_MaxFileSize(int) override { return 0; }
    int FT_DownLoad_File(int, std::string) override { return 0; }
    bool FT_Get_FileInfo(int, tagConfBrenFileInfo&) override { return false; }
    int FT_CleanUpFileList() override { return 0; }
    int FT_Set_TransferConfig(int, int, int) override { return 0; }
    int FT_init(int, int, int) override { return 0; }

private:
    IFtSink* m_pSink = nullptr;
};

#endif
