/*
 * Describes an offered file: its name, description, size and handle, how it is split into blocks,
 * and who offers it. The block size, start handle and count are stored as given; nothing here
 * checks them against the file size, so a user of received values has to do that.
 */
#ifndef CFTPDU_SHARE_FILE_REQUEST_H
#define CFTPDU_SHARE_FILE_REQUEST_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/apppdu/CFTPdu.h"
#include "util/h/RtString.h"

// Type 4097: a file offered to the conference. The length counts the source identifier as 16 bytes,
// 4 more than go out.
class CFTPduShareFileRequest : public CFTPdu {
public:
    // Also the lower bound of the type range that the factory accepts.
    static const unsigned short kType = 4097;

    CFTPduShareFileRequest();
    CFTPduShareFileRequest(const CRtString& fileName, const CRtString& fileDescription,
                           unsigned int fileSize, unsigned int fileHandle, unsigned int blockSize,
                           unsigned int startBlockHandle, unsigned int blockCount, CBrenSID source,
                           const CRtString& userName, unsigned int lastValue);

    int StreamFrom(CRtByteStreamIntel& stream) override;
    int StreamTo(CRtByteStreamIntel& stream) override;
    unsigned GetStreamLength() override;
    unsigned short GetPduType() override { return kType; }

    const CRtString& GetFileName() const { return m_strFileName; }
    const CRtString& GetFileDescription() const { return m_strFileDescription; }
    unsigned int GetFileSize() const { return m_dwFileSize; }
    unsigned int GetFileHandle() const { return m_dwFileHandle; }
    unsigned int GetBlockSize() const { return m_dwBlockSize; }
    unsigned int GetStartBlockHandle() const { return m_dwStartBlockHandle; }
    unsigned int GetBlockCount() const { return m_dwBlockCount; }
    // A reference into this PDU, like the string getters; copy what must outlive it.
    const CBrenSID& GetSrcID() const { return m_SrcID; }
    const CRtString& GetUserName() const { return m_strUserName; }

private:
    CRtString m_strFileName;
    CRtString m_strFileDescription;
    unsigned int m_dwFileSize;
    unsigned int m_dwFileHandle;
    unsigned int m_dwBlockSize;
    unsigned int m_dwStartBlockHandle;
    unsigned int m_dwBlockCount;
    CBrenSID m_SrcID;
    CRtString m_strUserName;
    // Travels last and has no getter: after construction or a read, only StreamTo uses it.
    unsigned int m_dwLastValue;
};

#endif
