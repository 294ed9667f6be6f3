/*
 * Pairs a file's name and handle with a reason code; the values are fixed at construction and
 * change later only through StreamFrom.
 */
#ifndef CFTPDU_FILE_STATUS_H
#define CFTPDU_FILE_STATUS_H

#include "Common/apppdu/CFTPdu.h"
#include "util/h/RtString.h"

// Type 4099: an offer withdrawn (reason 3) or a download cancelled (reason 4).
class CFTPduFileStatus : public CFTPdu {
public:
    static const unsigned short kType = 4099;

    CFTPduFileStatus();
    CFTPduFileStatus(const CRtString& fileName, unsigned int fileHandle, int reason);

    int StreamFrom(CRtByteStreamIntel& stream) override;
    int StreamTo(CRtByteStreamIntel& stream) override;
    unsigned GetStreamLength() override;
    unsigned short GetPduType() override { return kType; }

    const CRtString& GetFileName() const { return m_strFileName; }
    unsigned int GetFileHandle() const { return m_dwFileHandle; }
    // Returned as it was read or given, so a caller must be ready for values other than 3 and 4.
    int GetReason() const { return m_nReason; }

private:
    CRtString m_strFileName;
    unsigned int m_dwFileHandle;
    int m_nReason;
};

#endif
