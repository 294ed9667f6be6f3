/*
 * Converts text between UTF-8 and UTF-16 in two layers. The inner converters walk the source one
 * character at a time, validate it, check the room in the target and only then write, so a stop
 * leaves both pointers on a character boundary. The byte-buffer methods of ConvertUTF wrap them:
 * they reject bad arguments, zero the target, pass 16-bit text through an aligned vector and
 * return the converter's result as an int. Both wrappers ask for lenientConversion, which makes a
 * difference only towards UTF-8.
 */
#include "conference/ConfClient/ConvertUTF.h"

#include <cstring>
#include <vector>

namespace {

const UTF32 kMaxBmp = 0xFFFF;
const UTF32 kHighFirst = 0xD800;
const UTF32 kHighLast = 0xDBFF;
const UTF32 kLowFirst = 0xDC00;
const UTF32 kLowLast = 0xDFFF;

bool IsHigh(UTF32 aCh) { return aCh >= kHighFirst && aCh <= kHighLast; }
bool IsLow(UTF32 aCh) { return aCh >= kLowFirst && aCh <= kLowLast; }

// Bytes of the sequence a lead byte opens; 0 for a byte that cannot lead.
int SequenceLength(UTF8 aLead) {
    if (aLead < 0x80) return 1;
    if (aLead < 0xC2) return 0;  // continuation bytes and the overlong C0, C1
    if (aLead < 0xE0) return 2;
    if (aLead < 0xF0) return 3;
    // F4 leads the highest code points Unicode allows; F5 and above would start beyond U+10FFFF.
    if (aLead < 0xF5) return 4;
    return 0;
}

int Utf8Length(UTF32 aCh) {
    if (aCh < 0x80) return 1;
    if (aCh < 0x800) return 2;
    // A lone surrogate lands here too, which gives it the three bytes of lenient mode.
    if (aCh < 0x10000) return 3;
    return 4;
}

// Whether the first aPresent bytes of the sequence that aSource's lead byte opens are
// well-formed. The second byte's range depends on the lead: that is what rules out overlong
// forms, surrogates and code points above U+10FFFF.
bool IsWellFormedStart(const UTF8* aSource, int aPresent) {
    // With the lead alone there is nothing left to check; callers have already turned away a byte
    // that cannot lead.
    if (aPresent < 2) return true;
    UTF8 low = 0x80, high = 0xBF;
    // E0 followed by 80..9F would spell a value below 0x800, ED followed by A0..BF a surrogate, F0
    // followed by 80..8F a value below 0x10000, and F4 followed by 90 or more a value above
    // U+10FFFF.
    switch (aSource[0]) {
        case 0xE0: low = 0xA0; break;
        case 0xED: high = 0x9F; break;
        case 0xF0: low = 0x90; break;
        case 0xF4: high = 0x8F; break;
        default: break;
    }
    if (aSource[1] < low || aSource[1] > high) return false;
    for (int i = 2; i < aPresent; ++i) {
        if (aSource[i] < 0x80 || aSource[i] > 0xBF) return false;
    }
    return true;
}

}  // namespace

bool isLegalUTF8(const UTF8* aSource, int aLength) {
    // The length is tested first, so a zero or negative one never reads the lead byte. A byte that
    // cannot lead has length 0 and so never equals aLength.
    return aLength >= 1 && aLength <= 4 && SequenceLength(aSource[0]) == aLength &&
           IsWellFormedStart(aSource, aLength);
}

ConversionResult ConvertUTF8toUTF16(const UTF8** aSource, const UTF8* aSourceEnd,
                                    UTF16** aTarget, UTF16* aTargetEnd, ConversionFlags) {
    const UTF8* source = *aSource;
    UTF16* target = *aTarget;
    ConversionResult result = conversionOK;
    while (source < aSourceEnd) {
        int length = SequenceLength(*source);
        if (length == 0) {
            result = sourceIllegal;
            break;
        }
        // E2 82 at the end of the source gives sourceExhausted, but E0 80 gives sourceIllegal,
        // because no third byte could make it valid.
        if (aSourceEnd - source < length) {
            // Cut short: ill-formed if what is there could never have been completed.
            result = IsWellFormedStart(source, static_cast<int>(aSourceEnd - source))
                         ? sourceExhausted
                         : sourceIllegal;
            break;
        }
        if (!isLegalUTF8(source, length)) {
            result = sourceIllegal;
            break;
        }
        // The mask keeps the payload bits of the lead, 0x0F for three bytes. E2 82 AC gives 0x2,
        // then 0x82, then 0x20AC.
        UTF32 ch = length == 1 ? source[0] : (source[0] & (0xFF >> (length + 1)));
        for (int i = 1; i < length; ++i) ch = (ch << 6) | (source[i] & 0x3F);

        // Well-formed UTF-8 holds neither surrogates nor code points above U+10FFFF, so
        // every character fits UTF-16 and the lenient replacement never arises here.
        if (ch <= kMaxBmp) {
            if (target >= aTargetEnd) {
                result = targetExhausted;
                break;
            }
            *target++ = static_cast<UTF16>(ch);
        } else {
            // Both halves of a pair must fit; a single free unit stays unused rather than taking
            // half a character.
            if (aTargetEnd - target < 2) {
                result = targetExhausted;
                break;
            }
            // Twenty bits remain, ten for each half: U+1F600 becomes 0xF600, which yields D83D and
            // DE00.
            ch -= 0x10000;
            *target++ = static_cast<UTF16>(kHighFirst + (ch >> 10));
            *target++ = static_cast<UTF16>(kLowFirst + (ch & 0x3FF));
        }
        // Reached only once the character is written; the breaks above skip it, so the source
        // stays at the start of what was not converted.
        source += length;
    }
    *aSource = source;
    *aTarget = target;
    return result;
}

ConversionResult ConvertUTF16toUTF8(const UTF16** aSource, const UTF16* aSourceEnd,
                                    UTF8** aTarget, UTF8* aTargetEnd, ConversionFlags aFlags) {
    const UTF16* source = *aSource;
    UTF8* target = *aTarget;
    ConversionResult result = conversionOK;
    while (source < aSourceEnd) {
        UTF32 ch = *source;
        int units = 1;
        if (IsHigh(ch)) {
            // Applies in lenient mode too: a high surrogate in the last unit is reported, not
            // passed through.
            if (source + 1 >= aSourceEnd) {
                result = sourceExhausted;  // its low half may still be on its way
                break;
            }
            UTF32 next = source[1];
            if (IsLow(next)) {
                // D83D DE00 gives 0xF400 + 0x200 + 0x10000 = 0x1F600. An unpaired high surrogate
                // in lenient mode skips this and consumes one unit, so the unit after it is
                // examined on its own.
                ch = ((ch - kHighFirst) << 10) + (next - kLowFirst) + 0x10000;
                units = 2;
            } else if (aFlags == strictConversion) {
                result = sourceIllegal;
                break;
            }
        } else if (IsLow(ch) && aFlags == strictConversion) {
            result = sourceIllegal;
            break;
        }
        int length = Utf8Length(ch);
        if (aTargetEnd - target < length) {
            result = targetExhausted;
            break;
        }
        static const UTF8 kLeadMarks[] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};
        // Fills from the last byte backwards, six bits at a time, until what is left of ch fits
        // beside the lead mark. U+20AC writes AC, then 82, then E0 | 2 = E2.
        for (int i = length - 1; i > 0; --i) {
            target[i] = static_cast<UTF8>(0x80 | (ch & 0x3F));
            ch >>= 6;
        }
        target[0] = static_cast<UTF8>(kLeadMarks[length] | ch);
        target += length;
        source += units;
    }
    *aSource = source;
    *aTarget = target;
    return result;
}

int ConvertUTF::UTF8toUTF16(const char* aSource, int aSourceLength, char* aTarget,
                            int aTargetLength) {
    if (!aSource || aSourceLength < 0 || aTargetLength < 0 || (!aTarget && aTargetLength > 0)) {
        return sourceIllegal;
    }
    // Skipped when there is no room, since aTarget may then be null.
    if (aTargetLength > 0) memset(aTarget, 0, static_cast<size_t>(aTargetLength));
    // The target buffer need not be aligned for 16-bit units: convert into an aligned copy.
    std::vector<UTF16> units(static_cast<size_t>(aTargetLength / 2));
    const UTF8* source = reinterpret_cast<const UTF8*>(aSource);
    UTF16* target = units.data();
    ConversionResult result = ConvertUTF8toUTF16(&source, source + aSourceLength, &target,
                                                 target + units.size(), lenientConversion);
    size_t written = static_cast<size_t>(target - units.data());
    // Runs whatever the result, so after an error the target still holds the characters converted
    // before it. Bytes past them, an odd last one included, stay zero.
    if (written > 0) memcpy(aTarget, units.data(), written * sizeof(UTF16));
    return result;
}

int ConvertUTF::UTF16toUTF8(const char* aSource, int aSourceLength, char* aTarget,
                            int aTargetLength) {
    if (!aSource || aSourceLength < 0 || aTargetLength < 0 || (!aTarget && aTargetLength > 0)) {
        return sourceIllegal;
    }
    if (aTargetLength > 0) memset(aTarget, 0, static_cast<size_t>(aTargetLength));
    // Copied because the source bytes need not be aligned for 16-bit access. Halving drops an odd
    // last byte, which is accounted for at the end.
    std::vector<UTF16> units(static_cast<size_t>(aSourceLength / 2));
    if (!units.empty()) memcpy(units.data(), aSource, units.size() * sizeof(UTF16));
    const UTF16* source = units.data();
    UTF8* target = reinterpret_cast<UTF8*>(aTarget);
    ConversionResult result = ConvertUTF16toUTF8(&source, source + units.size(), &target,
                                                 target + aTargetLength, lenientConversion);
    // Only conversionOK is replaced, so an earlier error keeps its own code.
    if (result == conversionOK && aSourceLength % 2 != 0) result = sourceExhausted;
    return result;
}
