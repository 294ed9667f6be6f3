#ifndef CBREN_CHANN_INFO_H
#define CBREN_CHANN_INFO_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "util/h/RtMessageBlock.h"

// One channel entry of the channel request and response: an identifier and a byte.
class CBrenChannInfo {
public:
    CBrenChannInfo();
    CBrenChannInfo(unsigned char value, const CBrenSID& channelId);
    virtual ~CBrenChannInfo();

    CBrenChannInfo(const CBrenChannInfo& other) = default;
    CBrenChannInfo& operator=(const CBrenChannInfo& other);

    // RT_OK, or RT_ERROR_FAILURE when the entry could not be written or read whole.
    int Encode(CRtMessageBlock& block) const;
    int Decode(CRtMessageBlock& block);
    unsigned GetLength() const { return 17; }

    CBrenSID m_ChannID;
    unsigned char m_byValue;
};

#endif
