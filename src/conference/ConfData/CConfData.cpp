/*
 * Keeps the conference's participant records as heap objects in a vector and answers questions
 * about them. Updates and lookups by user go through FindCBrenRosterInfoIndex, which compares node
 * identifiers alone, while the host and H.323 queries scan the records in list order.
 * GetUserInfoXml renders the whole list as XML, turning names from UTF-16 into UTF-8 through
 * ConvertUTF. Records are handed out by assignment into the caller's object, not as pointers into
 * the list.
 */
#include "conference/ConfData/CConfData.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>

#include "conference/ConfClient/ConvertUTF.h"
#include "util/h/RtDebug.h"

CConfData::~CConfData() { ClearAllRosterInfo(); }

void CConfData::ClearAllRosterInfo() {
    // The vector holds raw pointers, so clearing it alone would leak the records.
    for (CBrenRosterInfo* record : m_VectorRosterList) delete record;
    m_VectorRosterList.clear();
}

int CConfData::FindCBrenRosterInfoIndex(const CBrenSID& aNodeId) const {
    RT_INFO_TRACE_THIS("CConfDataMgr::FindCBrenRosterInfoIndex m_VectorRosterList.size():"
                       << m_VectorRosterList.size());
    const unsigned wanted = aNodeId.GetNodeId().GetBuffer();
    for (size_t i = 0; i < m_VectorRosterList.size(); ++i) {
        const unsigned node = m_VectorRosterList[i]->GetNodeId().GetNodeId().GetBuffer();
        RT_INFO_TRACE_THIS(
            "CConfDataMgr::FindCBrenRosterInfoIndex m_VectorRosterList[i]->GetNodeId().GetBuffer():"
            << node << ",nodeId.GetNodeId().GetBuffer():" << wanted);
        // The position holds only until a record is removed, so callers use it at once and do not
        // store it.
        if (node == wanted) return static_cast<int>(i);
    }
    return -1;
}

void CConfData::GetRosterInfo(unsigned long aUserId, CBrenRosterInfo& aInfo) {
    RT_INFO_TRACE_THIS("CConfDataMgr::GetRosterInfo  userId :" << aUserId);
    // The user id is narrowed to unsigned int and wrapped in a CBrenSID, so that the search can
    // take the node identifier from it.
    int index = FindCBrenRosterInfoIndex(CBrenSID(static_cast<unsigned int>(aUserId)));
    RT_INFO_TRACE_THIS("CConfDataMgr::GetRosterInfo  nIndex :" << index);
    // For an unknown user aInfo stays as the caller passed it, and nothing else tells of the miss.
    if (index >= 0) aInfo = *m_VectorRosterList[index];
}

void CConfData::UpdateCBrenRosterInfo(const CBrenRosterInfo& aInfo, UpdateRosterInfoType aType) {
    RT_INFO_TRACE_THIS("CConfDataMgr::GetRosterInfo userInfo.GetNodeId() :"
                       << aInfo.GetNodeId() << ", nType :" << static_cast<unsigned>(aType));
    const int index = FindCBrenRosterInfoIndex(aInfo.GetNodeId());
    switch (aType) {
        case UPDATE_ROSTER_ADD:
            // An add never overwrites: the first record of a node stays.
            if (index < 0) m_VectorRosterList.push_back(new CBrenRosterInfo(aInfo));
            break;
        case UPDATE_ROSTER_REMOVE:
            if (index >= 0) {
                // Freed first, because erase only takes the pointer out of the vector. The
                // remaining records keep their order, on which the choice of host in GetHostInfo
                // depends.
                delete m_VectorRosterList[index];
                m_VectorRosterList.erase(m_VectorRosterList.begin() + index);
            }
            break;
        case UPDATE_ROSTER_CHANGE:
            // Overwrites in place, so the record keeps its position; a change for an unknown node
            // adds nothing.
            if (index >= 0) *m_VectorRosterList[index] = aInfo;
            break;
    }
}

namespace {

TiXmlElement* TextElement(const char* aName, const char* aText) {
    TiXmlElement* element = new TiXmlElement(aName);
    // LinkEndChild takes ownership of the text node. The element itself belongs to the caller
    // until it is linked in turn.
    element->LinkEndChild(new TiXmlText(aText));
    return element;
}

// Stops before the character that would not fit, so the text never ends in half of one.
std::string NameAsUtf8(const CRtString& aUtf16) {
    // One byte more than the converter is told of, so the terminator fits even after a full 255
    // bytes.
    char buffer[CConfData::kMaxNameBytes + 1];
    // The result is ignored, since a name that is cut short keeps the whole characters converted
    // so far. Of 100 characters of three bytes each, the first 85 fill the 255 bytes.
    ConvertUTF::UTF16toUTF8(aUtf16.data(), static_cast<int>(aUtf16.size()), buffer,
                            CConfData::kMaxNameBytes);
    buffer[CConfData::kMaxNameBytes] = '\0';
    // The name ends at the first zero byte, so a U+0000 inside it cuts it there.
    return std::string(buffer, strnlen(buffer, CConfData::kMaxNameBytes));
}

}  // namespace

const char* CConfData::GetUserInfoXml() {
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", "yes"));
    // Once linked, the root belongs to the document, which deletes the whole tree when it goes out
    // of scope.
    TiXmlElement* root = new TiXmlElement("userInfo");
    document.LinkEndChild(root);
    for (const CBrenRosterInfo* record : m_VectorRosterList) {
        TiXmlElement* user = new TiXmlElement("user");
        char id[16];
        // Written as a signed number, so an identifier of 0xFFFFFFFF appears as -1. The longest,
        // -2147483648, takes 11 characters and a terminator, which fits the 16 bytes.
        snprintf(id, sizeof(id), "%d", static_cast<int>(record->GetUserId().GetBuffer()));
        user->LinkEndChild(TextElement("id", id));
        user->LinkEndChild(TextElement("name", NameAsUtf8(record->GetImUserName()).c_str()));
        user->LinkEndChild(TextElement("role", record->IsHost() ? "host" : "attendee"));
        root->LinkEndChild(user);
    }
    TiXmlPrinter printer;
    document.Accept(&printer);
    // Copied into a member because the printer's text dies with this call. The returned pointer
    // holds until the next call or the end of this object.
    m_userInfoXml = printer.CStr();
    return m_userInfoXml.c_str();
}

bool CConfData::GetHostInfo(CBrenRosterInfo& aInfo) {
    RT_INFO_TRACE_THIS("CConfData::GetHostInfo");
    for (const CBrenRosterInfo* record : m_VectorRosterList) {
        RT_INFO_TRACE_THIS(
            "CConfDataMgr::FindCBrenRosterInfoIndex m_VectorRosterList[i]->GetNodeId().GetBuffer():"
            << record->GetNodeId().GetNodeId().GetBuffer());
        // The first host in list order wins; without one aInfo is left untouched.
        if (record->IsHost()) {
            aInfo = *record;
            return true;
        }
    }
    return false;
}

bool CConfData::HaveH323() {
    RT_INFO_TRACE_THIS("CConfData::HaveH323");
    for (const CBrenRosterInfo* record : m_VectorRosterList) {
        // Tests one bit, since a role can carry others beside it: 0x5 counts, 0x3 does not.
        if (record->GetRole() & ROLE_H323) return true;
    }
    return false;
}
