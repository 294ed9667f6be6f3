#include "util/network/RtHttpHeaderArray.h"

#include <strings.h>

#include <climits>
#include <cstring>

#include "util/h/RtDebug.h"
#include "util/network/RtHttpAtomList.h"
#include "util/network/RtHttpText.h"
#include "util/network/RtTrimString.h"

const char CRtHttpHeaderArray::s_szHttpHeaderNewLine[3] = "\r\n";

namespace {
// Headers that carry one value: a second one replaces the first instead of joining it.
const CRtHttpAtom* const kSingleValueHeaders[] = {
    &CRtHttpAtomList::Accept_Charset,
    &CRtHttpAtomList::Content_Type,
    &CRtHttpAtomList::Content_Length,
    &CRtHttpAtomList::User_Agent,
    &CRtHttpAtomList::Referer,
    &CRtHttpAtomList::Host,
    &CRtHttpAtomList::Authorization,
    &CRtHttpAtomList::Proxy_Authorization,
    &CRtHttpAtomList::If_Modified_Since,
    &CRtHttpAtomList::If_Unmodified_Since,
    &CRtHttpAtomList::From,
    &CRtHttpAtomList::Location,
    &CRtHttpAtomList::Max_Forwards,
};

// Their values may hold commas of their own, so joined values are kept on separate lines.
bool JoinsWithLineFeed(const CRtHttpAtom& aAtom) {
    return aAtom == CRtHttpAtomList::Set_Cookie || aAtom == CRtHttpAtomList::WWW_Authenticate ||
           aAtom == CRtHttpAtomList::Proxy_Authenticate;
}

int ParseContentLength(const CRtString& aValue) {
    if (aValue.empty()) return CRtHttpHeaderArray::kInvalidContentLength;
    long long length = 0;
    for (char c : aValue) {
        if (c < '0' || c > '9') return CRtHttpHeaderArray::kInvalidContentLength;
        length = length * 10 + (c - '0');
        if (length > INT_MAX) return CRtHttpHeaderArray::kInvalidContentLength;
    }
    return static_cast<int>(length);
}
}  // namespace

CRtHttpHeaderArray::CRtHttpHeaderArray()
    : m_bHaveAllHeaders(0),
      m_bHaveFirstLine(0),
      m_bCheckContentLength(0),
      m_bStrictFieldSyntax(0),
      m_nMaxContentLength(kDefaultMaxContentLength) {}

CRtHttpHeaderArray::~CRtHttpHeaderArray() {}

int CRtHttpHeaderArray::FindEntry(const CRtHttpAtom& aAtom, const CRtString& aName) const {
    // Entries without atom carry names outside the table, so they can only match by text.
    const char* name = aAtom.get() ? aAtom.get() : aName.c_str();
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        const CEntry& entry = m_Entries[i];
        if (entry.m_atom.get() ? (aAtom.get() && entry.m_atom == aAtom)
                               : strcasecmp(entry.m_strName.c_str(), name) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int CRtHttpHeaderArray::SetHeader(const CRtHttpAtom& aAtom, const CRtString& aValue) {
    RT_ASSERTE_RETURN(aAtom.get(), 0);
    return SetEntry(aAtom, CRtString(), aValue);
}

int CRtHttpHeaderArray::SetEntry(const CRtHttpAtom& aAtom, const CRtString& aName,
                                 const CRtString& aValue) {
    CRtString value(aValue);
    TrimString(value, CRtIsSpace());
    if (RtHttpHasLineBreak(value)) {
        // The value may be a credential: only its name goes to the log.
        RT_ERROR_TRACE_THIS("CRtHttpHeaderArray::SetHeader, line break in value! name="
                            << (aAtom.get() ? aAtom.get() : aName.c_str()));
        return 0;
    }
    int index = FindEntry(aAtom, aName);

    if (value.empty()) {
        if (index >= 0) m_Entries.erase(m_Entries.begin() + index);
        return 1;
    }
    if (index < 0) {
        m_Entries.emplace_back(aAtom, aAtom.get() ? CRtString() : aName, value);
        return 1;
    }

    // A received name that local code has interned since keeps the name as received.
    CEntry& entry = m_Entries[index];
    if (!CanAppendToHeader(entry.m_atom)) {
        entry.m_strValue = value;
    } else {
        entry.m_strValue.append(JoinsWithLineFeed(entry.m_atom) ? "\n" : ", ");
        entry.m_strValue.append(value);
    }
    return 1;
}

int CRtHttpHeaderArray::GetHeader(const CRtHttpAtom& aAtom, CRtString& aValue) const {
    const CEntry* entry = nullptr;
    if (!LookupEntry(aAtom, entry)) return 0;
    aValue = entry->m_strValue;
    return 1;
}

int CRtHttpHeaderArray::PeekHeader(const CRtHttpAtom& aAtom) const {
    const CEntry* entry = nullptr;
    return LookupEntry(aAtom, entry);
}

int CRtHttpHeaderArray::LookupEntry(const CRtHttpAtom& aAtom, const CEntry*& aEntry) const {
    aEntry = nullptr;
    if (!aAtom.get()) return 0;
    int index = FindEntry(aAtom, CRtString());
    if (index < 0) return 0;
    aEntry = &m_Entries[index];
    return 1;
}

int CRtHttpHeaderArray::CanAppendToHeader(const CRtHttpAtom& aAtom) const {
    for (const CRtHttpAtom* single : kSingleValueHeaders) {
        if (*single == aAtom) return 0;
    }
    return 1;
}

void CRtHttpHeaderArray::Flatten(CRtString& aText) const {
    for (const CEntry& entry : m_Entries) {
        aText.append(entry.GetName());
        aText.append(": ");
        aText.append(entry.m_strValue);
        aText.append(s_szHttpHeaderNewLine);
    }
}

int CRtHttpHeaderArray::ParseLine(const CRtString& aLine) {
    if (m_bHaveAllHeaders) {
        RT_ASSERTE(!m_bHaveAllHeaders);
        return 1;
    }
    size_t size = aLine.size();
    if (size < 2 || aLine[size - 2] != '\r' || aLine[size - 1] != '\n') {
        RT_ERROR_TRACE_THIS("CRtHttpHeaderArray::ParseLine, not a line. aLine=" << aLine);
        return 0;
    }
    CRtString text(aLine.substr(0, size - 2));
    if (RtHttpHasLineBreak(text)) {
        RT_ERROR_TRACE_THIS("CRtHttpHeaderArray::ParseLine, CR, LF or NUL inside the line. length="
                            << static_cast<unsigned>(size));
        return 0;
    }

    if (!text.empty()) {
        if (m_bHaveFirstLine) {
            if (!CheckFieldLine(text)) return 0;
            return ParseHeaderLine(text.c_str(), nullptr, nullptr);
        }
        int rv = ParseFirstLine_t(text.c_str());
        if (rv) m_bHaveFirstLine = 1;
        return rv;
    }

    if (!m_bHaveFirstLine) {
        RT_ERROR_TRACE_THIS("CRtHttpHeaderArray::ParseLine, no first line!");
        return 0;
    }
    if (m_bCheckContentLength) {
        int length = GetContentLength();
        if (length == kInvalidContentLength) {
            RT_ERROR_TRACE_THIS("CRtHttpHeaderArray::ParseLine, invalid content length!");
            return 0;
        }
        if (length > m_nMaxContentLength) {
            RT_WARNING_TRACE_THIS("CRtHttpHeaderArray::ParseLine, content too long! length="
                                  << length << " max=" << m_nMaxContentLength);
            return 0;
        }
    }
    m_bHaveAllHeaders = 1;
    return 1;
}

int CRtHttpHeaderArray::CheckFieldLine(const CRtString& aText) const {
    const bool blankFirst = aText[0] == ' ' || aText[0] == '\t';
    const size_t colon = aText.find(':');
    if (m_bStrictFieldSyntax) {
        if (blankFirst) {
            RT_ERROR_TRACE_THIS("CRtHttpHeaderArray::ParseLine, folded header line refused!");
            return 0;
        }
        if (colon != CRtString::npos && colon > 0 &&
            (aText[colon - 1] == ' ' || aText[colon - 1] == '\t')) {
            RT_ERROR_TRACE_THIS("CRtHttpHeaderArray::ParseLine, whitespace before colon refused!");
            return 0;
        }
    }
    // Two lengths that differ leave the end of the body to the reader's choice, so the message
    // has no length at all; the same length repeated is harmless.
    if (colon == CRtString::npos || blankFirst) return 1;
    CRtString name(aText.substr(0, colon));
    TrimString(name, CRtIsSpace());
    if (strcasecmp(name.c_str(), CRtHttpAtomList::Content_Length.get()) != 0) return 1;
    CRtString known;
    if (!GetHeader(CRtHttpAtomList::Content_Length, known)) return 1;
    CRtString value(aText.substr(colon + 1));
    TrimString(value, CRtIsSpace());
    if (value == known) return 1;
    RT_ERROR_TRACE_THIS("CRtHttpHeaderArray::ParseLine, differing Content-Length refused! first="
                        << known << " again=" << value);
    return 0;
}

int CRtHttpHeaderArray::ParseHeaderLine(const char* aLine, CRtHttpAtom* aAtom, CRtString* aValue) {
    RT_ASSERTE_RETURN(aLine, 0);
    const char* separator = strchr(aLine, ':');
    if (!separator) separator = strchr(aLine, ' ');
    if (!separator) separator = strchr(aLine, '\t');
    if (!separator) separator = strchr(aLine, '=');
    if (!separator || separator == aLine) return 1;
    if (strpbrk(aLine, "\r\n")) {
        RT_ERROR_TRACE_THIS("CRtHttpHeaderArray::ParseHeaderLine, line break inside the line!");
        return 0;
    }

    CRtString name(aLine, separator);
    CRtString value(separator + 1);
    CRtHttpAtomList* list = CRtHttpAtomList::Instance();
    CRtHttpAtom atom = list ? list->ResolveAtom(name, 0) : CRtHttpAtom();
    CRtString plainName;
    if (!atom.get()) {
        plainName = name;
        TrimString(plainName, CRtIsSpace());
    }

    int rv = 1;
    bool named = atom.get() || !plainName.empty();
    if (named) {
        if (FindEntry(atom, plainName) < 0 && m_Entries.size() >= kMaxParsedHeaders) {
            RT_ERROR_TRACE_THIS("CRtHttpHeaderArray::ParseHeaderLine, too many headers! count="
                                << static_cast<unsigned>(m_Entries.size()));
            return 0;
        }
        rv = SetEntry(atom, plainName, value);
    }
    if (aAtom) *aAtom = atom;
    if (aValue) *aValue = named ? value : CRtString();
    return rv;
}

int CRtHttpHeaderArray::GetContentLength() const {
    CRtString value;
    if (!GetHeader(CRtHttpAtomList::Content_Length, value)) return -1;
    return ParseContentLength(value);
}

int CRtHttpHeaderArray::Clear() {
    m_Entries.clear();
    m_bHaveAllHeaders = 0;
    m_bHaveFirstLine = 0;
    return 1;
}

int CRtHttpHeaderArray::ParseFirstLine_t(const char*) { return 0; }
