/*
 * Carries two ids and ten numeric fields, set by the constructor or by Decode and written out by
 * Encode; there are no getters for them.
 */
#ifndef CBREN_AVCPDU_VIDEO_PARAM_INIT_H
#define CBREN_AVCPDU_VIDEO_PARAM_INIT_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/apppdu/CBrenAVCPduBase.h"

// Type 32: the initial parameters of a subscribed video channel; the size type (argument 3) goes
// out after argument 4.
class CBrenAVCPduVideoParamInit : public CBrenAVCPduBase {
public:
    CBrenAVCPduVideoParamInit();
    CBrenAVCPduVideoParamInit(const CBrenSID& src, const CBrenSID& destination,
                              unsigned char sizeType, unsigned int arg4, unsigned char arg5,
                              unsigned char arg6, short arg7, char arg8, char arg9, char arg10,
                              char arg11, unsigned char arg12);

    int Encode(CRtMessageBlock& block);
    int Decode(CRtMessageBlock& block);
    // 1 type byte, 32 for the two ids and 14 for the other fields: 47.
    unsigned GetLength() const { return 47; }

private:
    CBrenSID m_SrcId;
    CBrenSID m_DestId;
    // Stands before m_bySizeType to follow the wire; the constructor's initialisers keep this
    // order too.
    unsigned int m_dwArg4;
    unsigned char m_bySizeType;
    unsigned char m_byArg5;
    unsigned char m_byArg6;
    short m_nArg7;
    char m_cArg8;
    char m_cArg9;
    char m_cArg10;
    char m_cArg11;
    unsigned char m_byArg12;
};

#endif
