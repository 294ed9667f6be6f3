#ifndef CONVERT_UTF_H
#define CONVERT_UTF_H

// UTF-8 and UTF-16 conversion for texts that travel in fixed, zero-filled buffers: chat
// messages, participant names, the roster store's XML and file names. UTF-16 is in the
// machine's byte order. Pure functions; any thread.

typedef unsigned char UTF8;
typedef unsigned short UTF16;
typedef unsigned int UTF32;

enum ConversionResult {
    conversionOK = 0,
    sourceExhausted = 1,  // the source ends inside a character
    targetExhausted = 2,  // the character that did not fit is not written
    sourceIllegal = 3,
};

enum ConversionFlags {
    strictConversion = 0,
    lenientConversion = 1,  // lone surrogates of UTF-16 pass as their own three bytes
};

// Both advance *aSource and *aTarget past what they converted; on targetExhausted and
// sourceExhausted the source stays at the start of the character that was not converted.
ConversionResult ConvertUTF8toUTF16(const UTF8** aSource, const UTF8* aSourceEnd,
                                    UTF16** aTarget, UTF16* aTargetEnd, ConversionFlags aFlags);
ConversionResult ConvertUTF16toUTF8(const UTF16** aSource, const UTF16* aSourceEnd,
                                    UTF8** aTarget, UTF8* aTargetEnd, ConversionFlags aFlags);

// Whether the aLength bytes form one well-formed UTF-8 sequence (the standard's table: no
// overlong forms, no surrogates, nothing above U+10FFFF).
bool isLegalUTF8(const UTF8* aSource, int aLength);

class ConvertUTF {
public:
    // Lengths in bytes. The whole target is zero-filled first, so whatever room the text
    // leaves reads as its terminator. 3 for a null source, a null target with room, or a
    // negative length; otherwise the conversion's result.
    static int UTF8toUTF16(const char* aSource, int aSourceLength, char* aTarget,
                           int aTargetLength);
    // An odd source length leaves half a code unit, which counts as a cut character.
    static int UTF16toUTF8(const char* aSource, int aSourceLength, char* aTarget,
                           int aTargetLength);
};

#endif
