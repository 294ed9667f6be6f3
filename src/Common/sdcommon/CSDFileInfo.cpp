/*
 * Ties a group's file record to the file manager: construction finds or creates the cached file
 * and attaches it, and destruction detaches it.
 */
#include "Common/sdcommon/CSDFileInfo.h"

#include "util/filemanager/IFileManager.h"
#include "util/h/RtDebug.h"

CSDFileInfo::CSDFileInfo(const tagFileInfo& aInfo) : tagFileInfo(aInfo) {
    IFileManager* manager = IFileManager::Instance();
    IFMFile* file = nullptr;
    int ret = manager->GetFile(file, fileID, 0);
    // A lookup that reports success but yields no file counts as a miss too; the pointer is reset
    // so that CreateFile starts from null.
    if (ret != 0 || !file) {
        file = nullptr;
        ret = manager->CreateFile(file, *this);
    }
    if (ret != 0 || !file) {
        RT_ERROR_TRACE_THIS("CSDFileInfo::CSDFileInfo, CreateFile failed. ret="
                            << ret << ", fileHandle=" << fileHandle
                            << ", fileName=" << RtPeerText(fileName));
        // m_file stays null, which the destructor and CSDGroup take as a record without a cached
        // file.
        return;
    }
    m_file = file;
    file->ReleaseReference();  // the out-parameter's reference; m_file holds its own
    RT_INFO_TRACE_THIS("CSDFileInfo::CSDFileInfo, fileHandle=" << fileHandle << ", fileName="
                                                               << RtPeerText(fileName));
    manager->AttachFile(fileID);
}

CSDFileInfo::~CSDFileInfo() {
    RT_INFO_TRACE_THIS("CSDFileInfo::~CSDFileInfo, fileHandle=" << fileHandle << ", fileName="
                                                                << RtPeerText(fileName));
    // Only an entry that attached its file gives the attachment back.
    if (m_file.Get()) IFileManager::Instance()->DetachFile(fileID);
    m_file = nullptr;
}
