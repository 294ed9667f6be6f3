/*
 * Answers a file offer with the file's name and handle, a signed result and a text. Objects are
 * either built whole for sending or created empty by the factory and filled by StreamFrom.
 */
#ifndef CFTPDU_SHARE_FILE_RESPONSE_H
#define CFTPDU_SHARE_FILE_RESPONSE_H

#include "Common/apppdu/CFTPdu.h"
#include "util/h/RtString.h"

// Type 4098: the answer to an offer.
class CFTPduShareFileResponse : public CFTPdu {
public:
    static const unsigned short kType = 4098;

    CFTPduShareFileResponse();
    CFTPduShareFileResponse(const CRtString& fileName, unsigned int fileHandle, int result,
                            const CRtString& text);

    int StreamFrom(CRtByteStreamIntel& stream) override;
    int StreamTo(CRtByteStreamIntel& stream) override;
    unsigned GetStreamLength() override;
    // Hides the static CFTPdu::GetPduType that reads from a stream, so that one needs the base
    // class name.
    unsigned short GetPduType() override { return kType; }

    const CRtString& GetFileName() const { return m_strFileName; }
    unsigned int GetFileHandle() const { return m_dwFileHandle; }
    int GetResult() const { return m_nResult; }
    const CRtString& GetText() const { return m_strText; }

private:
    CRtString m_strFileName;
    unsigned int m_dwFileHandle;
    int m_nResult;
    CRtString m_strText;
};

#endif
