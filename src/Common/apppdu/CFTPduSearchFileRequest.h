/*
 * Describes the file being looked for by name, handle and file type, ready for streaming in either
 * direction. The default constructor serves the factory, which then calls StreamFrom.
 */
#ifndef CFTPDU_SEARCH_FILE_REQUEST_H
#define CFTPDU_SEARCH_FILE_REQUEST_H

#include "Common/apppdu/CFTPdu.h"
#include "util/h/RtString.h"

// Type 4101: a search for an offered (FT_TYPE_UPLOAD) or downloaded (FT_TYPE_DOWNLOAD) file.
class CFTPduSearchFileRequest : public CFTPdu {
public:
    static const unsigned short kType = 4101;

    CFTPduSearchFileRequest();
    CFTPduSearchFileRequest(const CRtString& fileName, unsigned int fileHandle,
                            unsigned short fileType);

    int StreamFrom(CRtByteStreamIntel& stream) override;
    int StreamTo(CRtByteStreamIntel& stream) override;
    unsigned GetStreamLength() override;
    unsigned short GetPduType() override { return kType; }

    const CRtString& GetFileName() const { return m_strFileName; }
    unsigned int GetFileHandle() const { return m_dwFileHandle; }
    // A plain 16-bit number rather than FT_FILE_TYPE, so a received value outside that enumeration
    // is kept and must be expected.
    unsigned short GetFileType() const { return m_wFileType; }

private:
    CRtString m_strFileName;
    unsigned int m_dwFileHandle;
    unsigned short m_wFileType;
};

#endif
