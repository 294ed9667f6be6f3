#ifndef CBREN_SVR_PDU_USER_BEGIN_RECORD_RSPN_H
#define CBREN_SVR_PDU_USER_BEGIN_RECORD_RSPN_H

#include "Common/BrenSessionCommon/CBrenSvrResultPduT.h"

// The answer to the recording start.
typedef CBrenSvrResultPduT<216> CBrenSvrPduUserBeginRecordRspn;

#endif
