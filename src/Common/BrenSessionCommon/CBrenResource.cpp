/*
 * Copies, encodes and decodes a keyed resource whose fixed-size value field holds either a text or
 * a number. IsTextType makes that choice for copying, for both directions of the byte form and for
 * the length, so a new text type needs adding only there. Encode and Decode must keep the same
 * field order, because nothing in the bytes names a field.
 */
#include "Common/BrenSessionCommon/CBrenResource.h"

#include <cstring>

#include "util/h/RtByteStream.h"
#include "util/h/RtDebug.h"

CBrenResource::CBrenResource() : m_ownerId(0), m_value2(0) { memset(m_value, 0, sizeof(m_value)); }

CBrenResource::CBrenResource(const CBrenResource& aOther) : CResourceKey() {
    memset(m_value, 0, sizeof(m_value));
    *this = aOther;
}

CBrenResource& CBrenResource::operator=(const CBrenResource& aOther) {
    // Without this check a self-assignment would clear the value before copying it.
    if (&aOther == this) return *this;
    memset(m_value, 0, sizeof(m_value));
    m_type = aOther.m_type;
    m_name = aOther.m_name;
    m_ownerId = aOther.m_ownerId;
    m_value2 = aOther.m_value2;
    // A number leaves whatever lies behind its four bytes out of the copy.
    memcpy(m_value, aOther.m_value, IsTextType(m_type) ? sizeof(m_value) : sizeof(unsigned int));
    return *this;
}

void CBrenResource::Reset(RESOURCE_TYPE aType, const CRtString& aName, unsigned int aValue,
                          unsigned int aOwnerId, unsigned int aValue2) {
    m_type = aType;
    m_name = aName;
    SetValue(aValue);
    m_ownerId = aOwnerId;
    m_value2 = aValue2;
}

bool CBrenResource::IsTextType(unsigned int aType) {
    return aType == 1 || aType == 3 || aType == 30 || aType == 32;
}

unsigned int CBrenResource::GetValue() const {
    unsigned int value;
    // Copying the bytes avoids reading a byte array through an integer pointer, which alignment
    // and aliasing rules do not allow.
    memcpy(&value, m_value, sizeof(value));
    return value;
}

void CBrenResource::SetValue(unsigned int aValue) { memcpy(m_value, &aValue, sizeof(aValue)); }

int CBrenResource::Encode(CRtMessageBlock& aBlock) const {
    CRtByteStreamIntel stream(aBlock);
    stream << static_cast<unsigned char>(m_type) << m_name;
    // A text goes out at the full 256 bytes, zeros behind it included, whatever its real length.
    if (IsTextType(m_type))
        stream.WriteString(reinterpret_cast<const char*>(m_value), sizeof(m_value));
    else
        stream << GetValue();
    stream << m_ownerId << m_value2;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenResource::Decode(CRtMessageBlock& aBlock) {
    CRtByteStreamIntel stream(aBlock);
    unsigned char type = 0;
    stream >> type >> m_name;
    m_type = static_cast<RESOURCE_TYPE>(type);
    bool refused = false;
    // Clearing first makes a shorter text end in zeros. A text of exactly 256 bytes is accepted
    // and has no terminating zero.
    memset(m_value, 0, sizeof(m_value));
    if (IsTextType(m_type)) {
        CRtString text;
        stream >> text;
        if (text.length() > sizeof(m_value)) {
            RT_WARNING_TRACE_THIS("CBrenResource::Decode, text value too long, type="
                                  << static_cast<unsigned>(type)
                                  << ",len=" << static_cast<unsigned>(text.length()));
            // The refusal is only remembered, so that the owner and the second value are still
            // read from their places behind the text.
            refused = true;
        } else {
            memcpy(m_value, text.data(), text.length());
        }
    } else {
        unsigned int value = 0;
        stream >> value;
        SetValue(value);
    }
    stream >> m_ownerId >> m_value2;
    return stream.IsGood() && !refused ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenResource::GetLength() const {
    // For a five-byte name a text resource counts 1 + 2 + 5 + 258 + 8 = 274 bytes and a number 1 +
    // 2 + 5 + 4 + 8 = 20.
    unsigned int value = IsTextType(m_type) ? 2 + sizeof(m_value) : sizeof(unsigned int);
    return static_cast<unsigned int>(1 + 2 + m_name.length() + value + 8);
}
