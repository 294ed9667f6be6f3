#ifndef CBREN_SVR_UPDATE_SESS_USER_STATUS_PDU_H
#define CBREN_SVR_UPDATE_SESS_USER_STATUS_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrUserStatusPduT.h"

// A user's status change within a session.
typedef CBrenSvrUserStatusPduT<208> CBrenSvrUpdateSessUserStatusPdu;

#endif
