/*
 * Builds the type 104 PDU, which adds no body, so encoding, decoding and length are the base
 * class's own.
 */
#include "Common/BrenSessionCommon/CBrenSvrLeaveConfRspnPdu.h"

CBrenSvrLeaveConfRspnPdu::CBrenSvrLeaveConfRspnPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH) {}

CBrenSvrLeaveConfRspnPdu::CBrenSvrLeaveConfRspnPdu(const CBrenSID& aSrc, const CBrenSID& aDst)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH) {}
