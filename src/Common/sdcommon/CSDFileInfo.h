#ifndef CSD_FILE_INFO_H
#define CSD_FILE_INFO_H

#include "Common/sdcommon/pdu/tagFileInfo.h"
#include "util/filemanager/IFMFile.h"
#include "util/h/RtUtilTemplates.h"

// A group's entry for one shared file: its description and the cached file, which the entry
// keeps attached in the file manager for as long as it lives. Main thread only.
class CSDFileInfo : public tagFileInfo {
public:
    explicit CSDFileInfo(const tagFileInfo& aInfo);
    ~CSDFileInfo();

    CSDFileInfo(const CSDFileInfo&) = delete;
    CSDFileInfo& operator=(const CSDFileInfo&) = delete;

    CRtAutoPtr<IFMFile> m_file;
};

#endif
