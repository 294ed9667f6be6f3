/*
 * Moves a document type, a title length and that many title bytes to and from an archive.
 */
#include "Common/apppdu/CDsPduTitle.h"

#include <cstring>
#include <string>

#include "conference/Ds/CEMArchive.h"

CDsPduTitle::CDsPduTitle() : m_nDocType(0), m_nTitleLength(0) {}

CDsPduTitle::CDsPduTitle(int docType, const CRtString& title)
    : m_nDocType(docType), m_nTitleLength(static_cast<int>(title.size())), m_strTitle(title) {}

void CDsPduTitle::Write(CEMArchive& ar) const {
    ar << m_nDocType << m_nTitleLength;
    // A received title was cut at its first zero byte; the bytes after it go out as zeros.
    std::string bytes(m_strTitle.data(), m_strTitle.size());
    // A received length of 5 with the text "ab" goes out as those two bytes and three zeros.
    bytes.resize(static_cast<size_t>(m_nTitleLength), '\0');
    if (!bytes.empty()) {
        ar.Write(reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned>(bytes.size()));
    }
}

bool CDsPduTitle::Read(CEMArchive& ar) {
    ar >> m_nDocType >> m_nTitleLength;
    m_strTitle = CRtString();
    if (m_nTitleLength < 0 || static_cast<unsigned>(m_nTitleLength) > ar.BytesLeft()) {
        // The length must match the emptied title, as a later Write resizes its buffer to it.
        m_nTitleLength = 0;
        return false;
    }
    std::string bytes(static_cast<size_t>(m_nTitleLength), '\0');
    if (!bytes.empty()) {
        ar.Read(reinterpret_cast<unsigned char*>(&bytes[0]), static_cast<unsigned>(bytes.size()));
    }
    // The C string ends at the first zero byte, while m_nTitleLength keeps the full count.
    m_strTitle = CRtString(bytes.c_str());
    return true;
}
