#ifndef CBREN_SVR_UPDATE_CONF_USER_STATUS_PDU_H
#define CBREN_SVR_UPDATE_CONF_USER_STATUS_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrUserStatusPduT.h"

// A user's status change in the conference.
typedef CBrenSvrUserStatusPduT<127> CBrenSvrUpdateConfUserStatusPdu;

#endif
