#ifndef RT_HTTP_ATOM_H
#define RT_HTTP_ATOM_H

#include <strings.h>

// One interned HTTP header or method name: a pointer to a constant text owned by the atom list.
// Two atoms name the same header exactly when their pointers are equal, so atoms are compared
// without touching the text. Plain values; copied and compared on any thread.
class CRtHttpAtom {
public:
    constexpr CRtHttpAtom() : m_pText(nullptr) {}
    constexpr explicit CRtHttpAtom(const char* aText) : m_pText(aText) {}

    const char* get() const { return m_pText; }
    operator const char*() const { return m_pText; }

    bool operator==(const CRtHttpAtom& aOther) const { return m_pText == aOther.m_pText; }
    bool operator!=(const CRtHttpAtom& aOther) const { return m_pText != aOther.m_pText; }
    // Case-blind order of the texts; only the atom list's set uses it, never on the null atom.
    bool operator<(const CRtHttpAtom& aOther) const {
        return strcasecmp(m_pText, aOther.m_pText) < 0;
    }

private:
    const char* m_pText;
};

#endif
