/*
 * Repeats the name, handle and file type of a search and adds its result, so the receiver can
 * match the answer to what it asked for.
 */
#ifndef CFTPDU_SEARCH_FILE_RESPONSE_H
#define CFTPDU_SEARCH_FILE_RESPONSE_H

#include "Common/apppdu/CFTPdu.h"
#include "util/h/RtString.h"

// Type 4102: the answer to a file search.
class CFTPduSearchFileResponse : public CFTPdu {
public:
    // Also the upper bound of the range test in CFTPdu.cpp; a higher type would be refused there
    // until that test is changed.
    static const unsigned short kType = 4102;

    CFTPduSearchFileResponse();
    CFTPduSearchFileResponse(const CRtString& fileName, unsigned int fileHandle,
                             unsigned short fileType, unsigned short result);

    int StreamFrom(CRtByteStreamIntel& stream) override;
    int StreamTo(CRtByteStreamIntel& stream) override;
    unsigned GetStreamLength() override;
    unsigned short GetPduType() override { return kType; }

    const CRtString& GetFileName() const { return m_strFileName; }
    unsigned int GetFileHandle() const { return m_dwFileHandle; }
    unsigned short GetFileType() const { return m_wFileType; }
    unsigned short GetResult() const { return m_wResult; }

private:
    CRtString m_strFileName;
    unsigned int m_dwFileHandle;
    unsigned short m_wFileType;
    unsigned short m_wResult;
};

#endif
