/*
 * Creates, compares, prints and parses the 16-byte identifiers of cached files. The text form
 * serves as a file name, and housekeeping parses names back to look the id up in the file table.
 * Printing and parsing must keep the same layout, or files on disk would no longer match their
 * table entries.
 */
#include "util/filemanager/FMFileID.h"

#include <uuid/uuid.h>

#include <cstdio>
#include <cstring>

#include "util/h/RtDebug.h"

const _GUID FMFileID_None = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

bool operator==(const _GUID& aLeft, const _GUID& aRight) {
    return aLeft.Data1 == aRight.Data1 && aLeft.Data2 == aRight.Data2 &&
           aLeft.Data3 == aRight.Data3 && memcmp(aLeft.Data4, aRight.Data4, 8) == 0;
}

bool operator!=(const _GUID& aLeft, const _GUID& aRight) { return !(aLeft == aRight); }

// Data1 to Data3 compare as numbers, so 0x00000001 sorts before 0x00000100 even on little-endian
// hosts, where memcmp would reverse them. Two ids are unordered only when operator== holds, as an
// ordered map needs.
bool operator<(const _GUID& aLeft, const _GUID& aRight) {
    if (aLeft.Data1 != aRight.Data1) return aLeft.Data1 < aRight.Data1;
    if (aLeft.Data2 != aRight.Data2) return aLeft.Data2 < aRight.Data2;
    if (aLeft.Data3 != aRight.Data3) return aLeft.Data3 < aRight.Data3;
    return memcmp(aLeft.Data4, aRight.Data4, 8) < 0;
}

void CoCreateFMFileID(_GUID& aId) {
    RT_ERROR_TRACE("CoCreateFMFileID, no implement out of win32!");
    uuid_t uuid;
    uuid_generate(uuid);
    static_assert(sizeof(uuid_t) == sizeof(_GUID), "an identifier is a UUID's 16 bytes");
    memcpy(&aId, uuid, sizeof(aId));
}

CRtString FMFileIDToString(const _GUID& aId) {
    // The text takes 38 characters: 32 hex digits, four dashes and two braces.
    char text[64];
    snprintf(text, sizeof(text), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", aId.Data1,
             aId.Data2, aId.Data3, aId.Data4[0], aId.Data4[1], aId.Data4[2], aId.Data4[3],
             aId.Data4[4], aId.Data4[5], aId.Data4[6], aId.Data4[7]);
    return CRtString(text);
}

bool StringToFMFileID(const CRtString& aText, _GUID& aId) {
    // %X stores a full unsigned int, so the narrower fields are parsed into temporaries first.
    unsigned int data1 = 0, data2 = 0, data3 = 0;
    unsigned int bytes[8] = {0};
    int matched = sscanf(aText.c_str(), "{%8X-%4X-%4X-%2X%2X-%2X%2X%2X%2X%2X%2X}", &data1, &data2,
                         &data3, &bytes[0], &bytes[1], &bytes[2], &bytes[3], &bytes[4], &bytes[5],
                         &bytes[6], &bytes[7]);
    if (matched >= 1) aId.Data1 = data1;
    if (matched >= 2) aId.Data2 = static_cast<uint16_t>(data2);
    if (matched >= 3) aId.Data3 = static_cast<uint16_t>(data3);
    // Conversions four to eleven are the bytes: a count of 6 sets Data4[0] to Data4[2] and leaves
    // the rest as the caller had them.
    for (int i = 0; i < 8 && matched >= 4 + i; ++i)
        aId.Data4[i] = static_cast<unsigned char>(bytes[i]);
    return matched == 11;
}
