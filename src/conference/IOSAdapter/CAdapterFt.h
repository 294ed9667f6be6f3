#ifndef CADAPTER_FT_H
#define CADAPTER_FT_H

#include <string>

#include "conference/IOSAdapter/CAdapterBase.h"
#include "h/SDKInterfaces/interfaces.h"

class CRtThread;

// File transfer as the library offers it to a client. Offers and downloads run on the
// library's main thread (posted from elsewhere with copies of their arguments); the other calls
// reach the component on the caller's thread. Without a component every call answers 0.
class CAdapterFt final : public IFt {
public:
    // Both borrowed; aFt may be null (a missing component).
    CAdapterFt(CRtThread* aMainThread, IFt* aFt);

    // Posted, the component assigns the identifier to the bound call's own copy: the caller's
    // aFileId keeps its value. Only a call on the main thread gets it written.
    int FT_Update_File(std::string aPath, int& aFileId, int aSize,
                       std::string aDescription) override;
    int FT_Cancel_DownLoadFile(int aFileId) override;
    int FT_Cancel_UpdateFile(int aFileId) override;
    int FT_Delete_File(int aFileId) override;
    int FT_Set_MaxFileSize(int aMegabytes) override;
    int FT_DownLoad_File(int aFileId, std::string aSavePath) override;
    bool FT_Get_FileInfo(int aFileId, tagConfBrenFileInfo& aInfo) override;
    int FT_CleanUpFileList() override;
    int FT_Set_TransferConfig(int aUnused, int aBlockKilobytes, int aMaxMegabytes) override;
    int FT_init(int aUnused, int aBlockKilobytes, int aMaxMegabytes) override;
    virtual ~CAdapterFt();

private:
    CAdapterBase m_switch;
    IFt* m_pFt;

    CAdapterFt(const CAdapterFt&) = delete;
    CAdapterFt& operator=(const CAdapterFt&) = delete;
};

#endif
