#ifndef BREN_ASSERT_H
#define BREN_ASSERT_H

#include "util/h/RtDebug.h"

// The records and PDUs report some refusals as assertions that name the module they belong to
// and a fixed line, so that their log lines stay the same whatever file the code lives in.
const char* const BREN_MODULE_API_DEFINE =
    "../../../src/Common/BrenSessionCommon/BrenSessionApiDefine";
const char* const BREN_MODULE_SVR_PDU = "../../../src/Common/BrenSessionCommon/BrenSvrPDU";

inline void BrenAssertFailed(const char* aModule, int aLine, const char* aExpression) {
    RT_ERROR_TRACE(aModule << ":" << aLine << " Assert failed: " << aExpression);
}

#endif
