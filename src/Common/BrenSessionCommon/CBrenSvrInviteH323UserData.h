#ifndef CBREN_SVR_INVITE_H323_USER_DATA_H
#define CBREN_SVR_INVITE_H323_USER_DATA_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "util/h/RtString.h"

// An identifier and a text, packed into the bytes of a string. No PDU of the system carries
// it.
class CBrenSvrInviteH323UserData {
public:
    CBrenSvrInviteH323UserData() {}
    CBrenSvrInviteH323UserData(const CBrenSID& aId, const CRtString& aText)
        : m_id(aId), m_text(aText) {}

    int Encode(CRtString& aOut) const;
    // RT_OK, or RT_ERROR_FAILURE when the bytes run short.
    int Decode(const CRtString& aData);

    CBrenSID m_id;
    CRtString m_text;
};

#endif
