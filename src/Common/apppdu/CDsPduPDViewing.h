#ifndef CDS_PDU_PD_VIEWING_H
#define CDS_PDU_PD_VIEWING_H

#include "Common/apppdu/CDsPduFourValues.h"

// Type 25: the viewing PDU; the default constructor leaves the header to be filled by reading.
class CDsPduPDViewing : public CDsPduFourValues {
public:
    CDsPduPDViewing() {}
    CDsPduPDViewing(unsigned char value1, unsigned int value2, unsigned int value3,
                    unsigned int value4)
        : CDsPduFourValues(25, value1, value2, value3, value4) {}
};

#endif
