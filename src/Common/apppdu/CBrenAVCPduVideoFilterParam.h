/*
 * Holds two ids, two flags and two values that are sent as they are; the getters cover the ids and
 * the flags but not the values.
 */
#ifndef CBREN_AVCPDU_VIDEO_FILTER_PARAM_H
#define CBREN_AVCPDU_VIDEO_FILTER_PARAM_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/apppdu/CBrenAVCPduBase.h"

// Type 26: video filter parameters; built get before set, sent set first.
class CBrenAVCPduVideoFilterParam : public CBrenAVCPduBase {
public:
    CBrenAVCPduVideoFilterParam();
    CBrenAVCPduVideoFilterParam(const CBrenSID& src, const CBrenSID& destination, int get, int set,
                                unsigned int valueA, int valueB);

    int Encode(CRtMessageBlock& block);
    int Decode(CRtMessageBlock& block);
    // 1 type byte, 2 ids of 16 and 4 fields of 4 bytes: 1 + 32 + 16 = 49.
    unsigned GetLength() const { return 49; }

    const CBrenSID& GetSrcId() const { return m_SrcId; }
    const CBrenSID& GetDestId() const { return m_DestId; }
    int IsGet() const { return m_bGet; }
    int IsSet() const { return m_bSet; }

private:
    CBrenSID m_SrcId;
    CBrenSID m_DestId;
    // Declared in the order of the wire, not in that of the constructor's arguments.
    int m_bSet;
    int m_bGet;
    unsigned int m_dwValueA;
    int m_nValueB;
};

#endif
