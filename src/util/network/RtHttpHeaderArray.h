#ifndef RT_HTTP_HEADER_ARRAY_H
#define RT_HTTP_HEADER_ARRAY_H

#include <vector>

#include "util/h/RtString.h"
#include "util/network/RtHttpAtom.h"

// The ordered headers of one HTTP head, at most one entry per header, with the line parser that
// fills them from a received head and the text form that a sent head carries. Headers are
// named by atoms; a received header whose name is not in the atom table is kept under its own
// name, so that the wire never grows the table. Truth values are 32-bit: 1 true, 0 false.
// No lock: an array belongs to the head, channel or decoder that holds it.
class CRtHttpHeaderArray {
public:
    class CEntry {
    public:
        CEntry(const CRtHttpAtom& aAtom, const CRtString& aName, const CRtString& aValue)
            : m_atom(aAtom), m_strName(aName), m_strValue(aValue) {}

        // The atom's text, or the received name for an entry without atom.
        const char* GetName() const { return m_atom.get() ? m_atom.get() : m_strName.c_str(); }

        CRtHttpAtom m_atom;   // null for a received name outside the atom table
        CRtString m_strName;  // that name as first received; empty when the atom names it
        CRtString m_strValue;
    };

    // Bounds on what a peer may send: the bytes of one head (or of a chunked body's trailer)
    // and the headers of different names that it may set.
    static const unsigned kMaxHeadLength = 65536;
    static const unsigned kMaxParsedHeaders = 128;
    // GetContentLength of a value that is not a plain decimal number within 0..2^31-1.
    static const int kInvalidContentLength = -2;
    static const int kDefaultMaxContentLength = 0x200000;
    static const char s_szHttpHeaderNewLine[3];

    CRtHttpHeaderArray();
    virtual ~CRtHttpHeaderArray();

    // Stores the value without surrounding spaces: an empty one removes the header, a second
    // one replaces or joins the first (CanAppendToHeader). A value holding CR, LF or NUL is
    // refused with 0 and changes nothing, so that no caller can add lines to a head.
    int SetHeader(const CRtHttpAtom& aAtom, const CRtString& aValue);
    int GetHeader(const CRtHttpAtom& aAtom, CRtString& aValue) const;
    int PeekHeader(const CRtHttpAtom& aAtom) const;
    int LookupEntry(const CRtHttpAtom& aAtom, const CEntry*& aEntry) const;
    int CanAppendToHeader(const CRtHttpAtom& aAtom) const;
    // Appends every header as "name: value" CR LF, in the order the headers were first set.
    void Flatten(CRtString& aText) const;

    // Takes one received head line with its CR LF: the first line, a header line, or the
    // blank line that completes the head.
    int ParseLine(const CRtString& aLine);
    int ParseHeaderLine(const char* aLine, CRtHttpAtom* aAtom, CRtString* aValue);

    // -1 without the header, kInvalidContentLength for a value that is no length.
    int GetContentLength() const;
    void SetMaxContentLength(int aMax) { m_nMaxContentLength = aMax; }
    int GetMaxContentLength() const { return m_nMaxContentLength; }
    int HaveAllHeaders() const { return m_bHaveAllHeaders; }

    virtual int Clear();
    // The first line of a head without its CR LF; a bare header array accepts none.
    virtual int ParseFirstLine_t(const char* aLine);

protected:
    // Makes the closing blank line check Content-Length against the limit, for good.
    void SetContentLengthCheck() { m_bCheckContentLength = 1; }
    // Makes received header lines follow the field syntax strictly, for good: a folded line or
    // whitespace between a name and its colon fails the head. A server must refuse these, since
    // a peer in front of it may read such a head differently and smuggle a request past it.
    void SetStrictFieldSyntax() { m_bStrictFieldSyntax = 1; }

private:
    // The entry named by the atom, or by aName when the atom is null; -1 when there is none.
    int FindEntry(const CRtHttpAtom& aAtom, const CRtString& aName) const;
    int SetEntry(const CRtHttpAtom& aAtom, const CRtString& aName, const CRtString& aValue);
    // 0 with a log line for a header line that a strict or a length-safe head refuses.
    int CheckFieldLine(const CRtString& aText) const;

    int m_bHaveAllHeaders;
    int m_bHaveFirstLine;
    int m_bCheckContentLength;
    int m_bStrictFieldSyntax;
    int m_nMaxContentLength;
    std::vector<CEntry> m_Entries;
};

#endif
