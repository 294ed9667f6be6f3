/*
 * Writes and reads PDU type 42 in one fixed order: the header, a flag, two values, a counted list
 * of integers, then two pairs of a text and a session key. Nothing in the data names a field, so a
 * change on one side needs the same change on the other.
 */
#include "Common/apppdu/CDsPduSubConfTransferV25.h"

#include "conference/Ds/CEMArchive.h"

namespace {
const unsigned short kType = 42;
}

CDsPduSubConfTransferV25::CDsPduSubConfTransferV25()
    : CDsPduBase(kType, kVersion), m_byFlag(1), m_dwValueA(0), m_dwValueB(0) {}

void CDsPduSubConfTransferV25::WriteKey(CEMArchive& ar, const CSessionKey& key) {
    ar << key.m_wType << key.m_wID;
}

void CDsPduSubConfTransferV25::ReadKey(CEMArchive& ar, CSessionKey& key) {
    ar >> key.m_wType >> key.m_wID;
}

int CDsPduSubConfTransferV25::SerializeToArchive(CEMArchive& ar) {
    WriteHeader(ar);
    ar << m_byFlag << m_dwValueA << m_dwValueB << static_cast<unsigned int>(m_Values.size());
    for (unsigned int value : m_Values) ar << value;
    ar << m_strText1;
    WriteKey(ar, m_Key1);
    ar << m_strText2;
    WriteKey(ar, m_Key2);
    return WriteOutcome(ar);
}

int CDsPduSubConfTransferV25::SerializeFromArchive(CEMArchive& ar) {
    ReadHeader(ar);
    unsigned int count = 0;
    ar >> m_byFlag >> m_dwValueA >> m_dwValueB >> count;
    // Dividing the bytes left avoids the overflow that count * 4 could have: with 10 bytes left 2
    // values pass and 3 are refused.
    if (count > ar.BytesLeft() / sizeof(unsigned int)) return ReadOutcome(ar, false);
    for (unsigned int i = 0; i < count; ++i) {
        unsigned int value = 0;
        ar >> value;
        m_Values.push_back(value);
    }
    ar >> m_strText1;
    ReadKey(ar, m_Key1);
    ar >> m_strText2;
    ReadKey(ar, m_Key2);
    return ReadOutcome(ar, true);
}
