#ifndef CSD_FILE_INFO_RQST_H
#define CSD_FILE_INFO_RQST_H

#include "Common/sdcommon/pdu/CSDPduBase.h"
#include "h/sharedata/SDTypes.h"

// Asks the server to describe a file this node has not seen described (418); the body of the
// answer (423) too.
class CSDFileInfoRqst : public CSDPduBase {
public:
    enum { LENGTH = 52 };

    CSDFileInfoRqst();
    CSDFileInfoRqst(const CBrenSID& aSrc, const CBrenSID& aDst, unsigned int aFileHandle,
                    const _GUID& aFileID);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override { return LENGTH; }

    unsigned int GetFileHandle() const { return m_fileHandle; }
    const _GUID& GetFileID() const { return m_fileID; }

protected:
    CSDFileInfoRqst(unsigned short aType, const CBrenSID& aSrc, const CBrenSID& aDst,
                    unsigned int aFileHandle, const _GUID& aFileID);

private:
    unsigned int m_fileHandle;
    _GUID m_fileID;
};

#endif
