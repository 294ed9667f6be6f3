/*
 * Forwards file transfer calls to a borrowed component, in two ways. Starting an upload or a
 * download binds the method to itself and posts it when the caller is off the main thread, so the
 * component's work begins after the call has returned. Cancelling, deleting, querying and
 * configuring go directly to the component on the calling thread, and can therefore run while a
 * posted start is still waiting in the queue.
 */
#include "conference/IOSAdapter/CAdapterFt.h"

#include "util/framework/RtThreadManager.h"
#include "util/h/Bind.h"
#include "util/h/RtDebug.h"

CAdapterFt::CAdapterFt(CRtThread* aMainThread, IFt* aFt) : m_switch(aMainThread), m_pFt(aFt) {}

CAdapterFt::~CAdapterFt() { RT_INFO_TRACE("CAdapterFt::~CAdapterFt"); }

int CAdapterFt::FT_Update_File(std::string aPath, int& aFileId, int aSize,
                               std::string aDescription) {
    if (m_switch.IsOnMainThread()) {
        // Here aFileId is the caller's own variable, so the component can write the new identifier
        // straight into it.
        return m_pFt ? m_pFt->FT_Update_File(aPath, aFileId, aSize, aDescription) : 0;
    }
    RT_INFO_TRACE("<CAdapterFt::FT_Update_File> CRtThreadManager::GetThreadSelfId():"
                  << CRtThreadManager::GetThreadSelfId());
    int fileId = aFileId;  // the bound call's own copy
    Function::Functor* call =
        Bind::bind(this, &CAdapterFt::FT_Update_File, aPath, fileId, aSize, aDescription);
    RT_INFO_TRACE("<CJNIFt::FT_Update_File> m_selfThreadID:" << m_switch.GetMainThreadId());
    // Returns the queueing result: 0 says the offer is waiting, and neither the component's answer
    // nor the file identifier is known yet.
    return m_switch.Switch2MainThread(call, CAdapterBase::kPost);
}

// The path is taken by value and bound as a string, so the caller's original may change or go away
// after the post.
int CAdapterFt::FT_DownLoad_File(int aFileId, std::string aSavePath) {
    if (m_switch.IsOnMainThread()) return m_pFt ? m_pFt->FT_DownLoad_File(aFileId, aSavePath) : 0;
    RT_INFO_TRACE("<CAdapterFt::FT_DownLoad_File> CRtThreadManager::GetThreadSelfId():"
                  << CRtThreadManager::GetThreadSelfId());
    Function::Functor* call = Bind::bind(this, &CAdapterFt::FT_DownLoad_File, aFileId, aSavePath);
    RT_INFO_TRACE("<CAdapterFt::FT_DownLoad_File> m_selfThreadID:" << m_switch.GetMainThreadId());
    return m_switch.Switch2MainThread(call, CAdapterBase::kPost);
}

int CAdapterFt::FT_Cancel_DownLoadFile(int aFileId) {
    return m_pFt ? m_pFt->FT_Cancel_DownLoadFile(aFileId) : 0;
}

int CAdapterFt::FT_Cancel_UpdateFile(int aFileId) {
    return m_pFt ? m_pFt->FT_Cancel_UpdateFile(aFileId) : 0;
}

int CAdapterFt::FT_Delete_File(int aFileId) { return m_pFt ? m_pFt->FT_Delete_File(aFileId) : 0; }

int CAdapterFt::FT_Set_MaxFileSize(int aMegabytes) {
    return m_pFt ? m_pFt->FT_Set_MaxFileSize(aMegabytes) : 0;
}

// False without a component, and aInfo is then left untouched; read it only after true.
bool CAdapterFt::FT_Get_FileInfo(int aFileId, tagConfBrenFileInfo& aInfo) {
    return m_pFt && m_pFt->FT_Get_FileInfo(aFileId, aInfo);
}

int CAdapterFt::FT_CleanUpFileList() { return m_pFt ? m_pFt->FT_CleanUpFileList() : 0; }

int CAdapterFt::FT_Set_TransferConfig(int aUnused, int aBlockKilobytes, int aMaxMegabytes) {
    return m_pFt ? m_pFt->FT_Set_TransferConfig(aUnused, aBlockKilobytes, aMaxMegabytes) : 0;
}

int CAdapterFt::FT_init(int aUnused, int aBlockKilobytes, int aMaxMegabytes) {
    return m_pFt ? m_pFt->FT_init(aUnused, aBlockKilobytes, aMaxMegabytes) : 0;
}
