#ifndef CBREN_SVR_PDU_USER_END_RECORD_RSPN_H
#define CBREN_SVR_PDU_USER_END_RECORD_RSPN_H

#include "Common/BrenSessionCommon/CBrenSvrResultPduT.h"

// The answer to the recording stop.
typedef CBrenSvrResultPduT<218> CBrenSvrPduUserEndRecordRspn;

#endif
