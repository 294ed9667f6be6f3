/*
 * Null checks sit in front of the std::string constructors and assignments, which must not be
 * given a null C string. Wide input, constructed or assigned, goes through AssignWide. No state is
 * added to the base.
 */
#ifndef RT_STRING_H
#define RT_STRING_H

#include <cwchar>
#include <string>

// The library's string: a byte string that accepts NULL and stores wide text as its raw
// characters (sizeof(wchar_t) bytes each, host order), without conversion or terminator.
class CRtString : public std::string {
public:
    CRtString() {}
    CRtString(const char* aStr) : std::string(aStr ? aStr : "") {}
    // Copies exactly aLength bytes, embedded zeros included, so aStr must have that many readable.
    CRtString(const char* aStr, unsigned long aLength)
        : std::string(aStr ? aStr : "", aStr ? aLength : 0) {}
    // A null aBegin, or an aEnd not past it, collapses to an empty range.
    CRtString(const char* aBegin, const char* aEnd)
        : std::string(aBegin, aBegin && aEnd > aBegin ? aEnd : aBegin) {}
    CRtString(const std::string& aStr) : std::string(aStr) {}
    CRtString(const CRtString& aStr) : std::string(aStr) {}
    CRtString(CRtString&& aStr) noexcept : std::string(std::move(aStr)) {}
    CRtString(const wchar_t* aWide) { AssignWide(aWide); }

    CRtString& operator=(const CRtString& aStr) {
        std::string::operator=(aStr);
        return *this;
    }
    CRtString& operator=(CRtString&& aStr) noexcept {
        std::string::operator=(std::move(aStr));
        return *this;
    }
    CRtString& operator=(const char* aStr) {
        if (aStr)
            std::string::operator=(aStr);
        else
            clear();
        return *this;
    }
    CRtString& operator=(char aChar) {
        std::string::operator=(aChar);
        return *this;
    }
    CRtString& operator=(const wchar_t* aWide) {
        AssignWide(aWide);
        return *this;
    }

private:
    void AssignWide(const wchar_t* aWide) {
        // With a 4-byte wchar_t, L"ab" gives size() 8; zero bytes inside make strlen(c_str()) come
        // out shorter.
        if (aWide)
            assign(reinterpret_cast<const char*>(aWide), wcslen(aWide) * sizeof(wchar_t));
        else
            clear();
    }
};

#endif
