#ifndef FM_FILE_ID_H
#define FM_FILE_ID_H

#include "h/sharedata/SDTypes.h"
#include "util/h/RtString.h"

// The file identifier of the cache: its numbers in host order, its 16 bytes compared for
// equality, and an order by the numbers (not by the bytes) for the file table.
extern const _GUID FMFileID_None;

bool operator==(const _GUID& aLeft, const _GUID& aRight);
bool operator!=(const _GUID& aLeft, const _GUID& aRight);
bool operator<(const _GUID& aLeft, const _GUID& aRight);

// A new identifier from the platform's UUID generator.
void CoCreateFMFileID(_GUID& aId);
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", which names the cache files on disk.
CRtString FMFileIDToString(const _GUID& aId);
// Reads that form back; a text that does not match sets only the fields it matched. Answers
// whether the whole form matched.
bool StringToFMFileID(const CRtString& aText, _GUID& aId);

#endif
