/*
 * Serialises a body of one u8 and three u32 values for derived PDUs that supply only their type;
 * with the header it takes 20 bytes.
 */
#include "Common/apppdu/CDsPduFourValues.h"

#include "conference/Ds/CEMArchive.h"

// Leaves type and version at 0, so they must come from a read or the setters.
CDsPduFourValues::CDsPduFourValues() : m_byValue1(0), m_dwValue2(0), m_dwValue3(0), m_dwValue4(0) {}

CDsPduFourValues::CDsPduFourValues(unsigned short type, unsigned char value1, unsigned int value2,
                                   unsigned int value3, unsigned int value4)
    : CDsPduBase(type, kVersion),
      m_byValue1(value1),
      m_dwValue2(value2),
      m_dwValue3(value3),
      m_dwValue4(value4) {}

int CDsPduFourValues::SerializeToArchive(CEMArchive& ar) {
    WriteHeader(ar);
    ar << m_byValue1 << m_dwValue2 << m_dwValue3 << m_dwValue4;
    return WriteOutcome(ar);
}

int CDsPduFourValues::SerializeFromArchive(CEMArchive& ar) {
    ReadHeader(ar);
    ar >> m_byValue1 >> m_dwValue2 >> m_dwValue3 >> m_dwValue4;
    return ReadOutcome(ar, true);
}
