#ifndef CRESOURCE_KEY_H
#define CRESOURCE_KEY_H

#include "Common/BrenSessionCommon/BrenSessionTypes.h"
#include "util/h/RtString.h"

// The key part of a resource record: its type and name. CBrenResource builds on it and owns
// the byte form.
class CResourceKey {
public:
    CResourceKey() : m_type(static_cast<RESOURCE_TYPE>(0)) {}

    RESOURCE_TYPE m_type;
    CRtString m_name;
};

#endif
