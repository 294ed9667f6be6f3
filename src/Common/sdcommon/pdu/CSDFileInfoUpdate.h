#ifndef CSD_FILE_INFO_UPDATE_H
#define CSD_FILE_INFO_UPDATE_H

#include <vector>

#include "Common/sdcommon/pdu/CSDPduBase.h"
#include "Common/sdcommon/pdu/tagFileInfo.h"

// Describes files to a node (410).
class CSDFileInfoUpdate : public CSDPduBase {
public:
    enum { FIXED_LENGTH = 36 };

    CSDFileInfoUpdate();
    CSDFileInfoUpdate(const CBrenSID& aSrc, const CBrenSID& aDst,
                      const std::vector<tagFileInfo>& aInfos);

    int Encode(CRtMessageBlock& aBlock) const override;
    // Stops at the first description that does not decode, so a count larger than the
    // message never makes a long loop.
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    const std::vector<tagFileInfo>& GetFileInfos() const { return m_infos; }

private:
    std::vector<tagFileInfo> m_infos;
};

#endif
