#ifndef CDS_PDU_FOUR_VALUES_H
#define CDS_PDU_FOUR_VALUES_H

#include "Common/apppdu/CDsPduBase.h"

// The body the viewing (25) and privilege (27) PDUs share: a u8 and three u32 values.
class CDsPduFourValues : public CDsPduBase {
public:
    int SerializeToArchive(CEMArchive& ar) override;
    int SerializeFromArchive(CEMArchive& ar) override;

protected:
    CDsPduFourValues();
    CDsPduFourValues(unsigned short type, unsigned char value1, unsigned int value2,
                     unsigned int value3, unsigned int value4);

private:
    unsigned char m_byValue1;
    unsigned int m_dwValue2;
    unsigned int m_dwValue3;
    unsigned int m_dwValue4;
};

#endif
