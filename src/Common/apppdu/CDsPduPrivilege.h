#ifndef CDS_PDU_PRIVILEGE_H
#define CDS_PDU_PRIVILEGE_H

#include "Common/apppdu/CDsPduFourValues.h"

// Type 27: the privilege PDU; the default constructor leaves the header to be filled by reading.
class CDsPduPrivilege : public CDsPduFourValues {
public:
    CDsPduPrivilege() {}
    CDsPduPrivilege(unsigned char value1, unsigned int value2, unsigned int value3,
                    unsigned int value4)
        : CDsPduFourValues(27, value1, value2, value3, value4) {}
};

#endif
