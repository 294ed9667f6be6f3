#ifndef CSD_FILE_INFO_RSPN_H
#define CSD_FILE_INFO_RSPN_H

#include "Common/sdcommon/pdu/CSDFileInfoRqst.h"

// The server's answer to a file-info request (423): the request's fields and a result.
class CSDFileInfoRspn : public CSDFileInfoRqst {
public:
    enum { LENGTH = 56 };

    CSDFileInfoRspn();
    CSDFileInfoRspn(const CBrenSID& aSrc, const CBrenSID& aDst, unsigned int aFileHandle,
                    const _GUID& aFileID, int aResult);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override { return LENGTH; }

    int GetResult() const { return m_result; }

private:
    int m_result;
};

#endif
