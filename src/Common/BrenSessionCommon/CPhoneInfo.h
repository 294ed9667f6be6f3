#ifndef CPHONE_INFO_H
#define CPHONE_INFO_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "util/h/RtByteStream.h"
#include "util/h/RtString.h"

// A telephone participant. It travels through the byte-stream operators, its identifier
// without a validity check.
class CPhoneInfo {
public:
    CPhoneInfo() : m_value(8), m_status(0) {}

    // Counts the identifier as 16 bytes.
    unsigned int GetLength() const {
        return static_cast<unsigned int>(28 + m_phoneNumber.length() + m_name.length());
    }

    CBrenSID m_phoneId;
    CRtString m_phoneNumber;
    CRtString m_name;
    unsigned int m_value;  // carried unchanged
    unsigned int m_status;
};

CRtByteStreamIntel& operator<<(CRtByteStreamIntel& aStream, const CPhoneInfo& aPhone);
CRtByteStreamIntel& operator>>(CRtByteStreamIntel& aStream, CPhoneInfo& aPhone);

#endif
