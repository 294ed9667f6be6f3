/*
 * Carries two ids, two flags and five values. The flags are independent ints, and nothing here
 * stops both or neither from being set.
 */
#ifndef CBREN_AVCPDU_VIDEO_PARAM_H
#define CBREN_AVCPDU_VIDEO_PARAM_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/apppdu/CBrenAVCPduBase.h"

// Type 25: video parameters set or asked for, such as a resolution change.
class CBrenAVCPduVideoParam : public CBrenAVCPduBase {
public:
    CBrenAVCPduVideoParam();
    CBrenAVCPduVideoParam(const CBrenSID& src, const CBrenSID& destination, int set, int get,
                          unsigned short sizeType, unsigned int valueA, unsigned short valueB,
                          int valueC, unsigned short valueD);

    int Encode(CRtMessageBlock& block);
    int Decode(CRtMessageBlock& block);
    // 1 type byte, 32 for the two ids and 22 for the remaining fields give 55.
    unsigned GetLength() const { return 55; }

    const CBrenSID& GetSrcId() const { return m_SrcId; }
    const CBrenSID& GetDestId() const { return m_DestId; }
    // Returns the int as it was passed in or received, not reduced to 0 or 1.
    int IsSet() const { return m_bSet; }
    int IsGet() const { return m_bGet; }
    unsigned short GetSizeType() const { return m_wSizeType; }

private:
    CBrenSID m_SrcId;
    CBrenSID m_DestId;
    int m_bSet;
    int m_bGet;
    unsigned short m_wSizeType;
    unsigned int m_dwValueA;
    unsigned short m_wValueB;
    int m_nValueC;
    unsigned short m_wValueD;
};

#endif
