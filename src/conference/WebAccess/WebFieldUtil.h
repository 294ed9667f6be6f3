#ifndef WEB_FIELD_UTIL_H
#define WEB_FIELD_UTIL_H

#include "util/h/RtString.h"

// The MD5 digest of the text's bytes as 32 upper-case hexadecimal digits.
CRtString MD5Field(const CRtString& aText);

// AES-256-OFB under the key text's own bytes (not hex-decoded) and the shared initialisation
// vector: encrypting returns the Base64 text of the ciphertext, decrypting takes Base64 and
// returns the bytes. aBuffer (array new, owned by the caller) grows to the input's length.
// An empty input, or a key AES does not take, gives the empty text.
CRtString AES256Field(const CRtString& aText, unsigned char*& aBuffer, unsigned int& aLength,
                      const CRtString& aKey, bool aEncrypt);

bool DirExists(const CRtString& aPath);
// Creates every missing directory up to the path's last "/": 0, 10008 when no existing
// ancestor is found, 10006 when the innermost one cannot be made.
int MakeDir(const CRtString& aPath);

// Local time as "YYYY-MM-DD hh:mm:ss".
CRtString GetTimeStamp();
// Seconds west of UTC, negative east of it.
int GetTimezone();
// "%d-%d-%dT%d:%d:%2d": the wall-clock time of the text counted as if it were UTC.
int ParseTime(const CRtString& aText, unsigned int& aTime);

#endif
