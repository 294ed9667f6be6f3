#ifndef CWA_RESP_RECORD_H
#define CWA_RESP_RECORD_H

#include <cstdio>

#include "util/h/RtString.h"

// Appends web-service requests and their replies to a text file, one entry each, for tracing.
// Entries carry logins and tickets, so the file is created owner-only and every entry is
// masked. Not thread-safe: its owner serialises the calls.
class CWARespRecord {
public:
    enum { kLineBufferSize = 8192 };

    explicit CWARespRecord(const CRtString& aFileName);
    ~CWARespRecord();

    bool Open(const CRtString& aFileName);
    void Close();
    void Record(int aRequest, const CRtString& aRequestText, const CRtString& aResponseText);
    // Appends, flushes and closes; 10001 when no file is open.
    int WriteFile(const CRtString& aText);

    // Query values and the texts of elements named like passwords, tokens or tickets
    // replaced by "***".
    static CRtString MaskEntry(const CRtString& aText);

private:
    CRtString m_fileName;
    FILE* m_pFile;
    char m_line[kLineBufferSize];

    CWARespRecord(const CWARespRecord&) = delete;
    CWARespRecord& operator=(const CWARespRecord&) = delete;
};

#endif
