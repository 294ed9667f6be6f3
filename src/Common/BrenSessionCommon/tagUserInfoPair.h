#ifndef TAG_USER_INFO_PAIR_H
#define TAG_USER_INFO_PAIR_H

// One key and value pair of a user-data string. For the writer the value points at a variable
// of the key's form (u8, u16, u32, or a CRtString for keys 6 and 8); for the reader it points
// at the value's bytes as they stood in the string, m_wLength of them, owned by the reader.
struct tagUserInfoPair {
    tagUserInfoPair() : m_byKey(0), m_pValue(nullptr), m_wLength(0) {}

    unsigned char m_byKey;
    const void* m_pValue;
    unsigned short m_wLength;  // set by the reader only
};

#endif
