#ifndef RT_TRIM_STRING_H
#define RT_TRIM_STRING_H

#include "util/h/RtString.h"

// The blank of HTTP texts: the space character only; TAB, CR and LF are not blanks.
struct CRtIsSpace {
    bool operator()(char aChar) const { return aChar == ' '; }
};

// In-place trimming of the characters that aIsSpace accepts; a text made only of them
// becomes empty.
template <class IsSpace = CRtIsSpace>
void LTrimString(CRtString& aText, IsSpace aIsSpace = IsSpace()) {
    CRtString::size_type first = 0;
    while (first < aText.size() && aIsSpace(aText[first])) ++first;
    aText.erase(0, first);
}

template <class IsSpace = CRtIsSpace>
void RTrimString(CRtString& aText, IsSpace aIsSpace = IsSpace()) {
    CRtString::size_type end = aText.size();
    while (end > 0 && aIsSpace(aText[end - 1])) --end;
    aText.erase(end);
}

template <class IsSpace = CRtIsSpace>
void TrimString(CRtString& aText, IsSpace aIsSpace = IsSpace()) {
    LTrimString(aText, aIsSpace);
    RTrimString(aText, aIsSpace);
}

#endif
