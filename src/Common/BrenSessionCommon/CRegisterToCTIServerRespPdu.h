#ifndef CREGISTER_TO_CTISERVER_RESP_PDU_H
#define CREGISTER_TO_CTISERVER_RESP_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrResultPduT.h"

// The answer to a CTI registration.
typedef CBrenSvrResultPduT<502> CRegisterToCTIServerRespPdu;

#endif
