#ifndef CBREN_RESOURCE_H
#define CBREN_RESOURCE_H

#include "Common/BrenSessionCommon/CResourceKey.h"
#include "util/h/RtMessageBlock.h"

// A resource of a conference or session: its key, a value, the owner and a second value. The
// value field holds a 256-byte text for the text-valued types and a number in its first four
// bytes for every other type. Users read and write the members directly.
class CBrenResource : public CResourceKey {
public:
    enum { VALUE_SIZE = 256 };

    CBrenResource();
    CBrenResource(const CBrenResource& aOther);
    CBrenResource& operator=(const CBrenResource& aOther);

    // The value is stored as a number whatever the type.
    void Reset(RESOURCE_TYPE aType, const CRtString& aName, unsigned int aValue,
               unsigned int aOwnerId, unsigned int aValue2);

    static bool IsTextType(unsigned int aType);
    unsigned int GetValue() const;
    void SetValue(unsigned int aValue);

    int Encode(CRtMessageBlock& aBlock) const;
    // A received text longer than the value field is refused and leaves the field empty.
    int Decode(CRtMessageBlock& aBlock);
    unsigned int GetLength() const;

    unsigned char m_value[VALUE_SIZE];
    unsigned int m_ownerId;
    unsigned int m_value2;
};

#endif
