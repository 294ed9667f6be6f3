#ifndef CPING_SVR_PDU_BASE_H
#define CPING_SVR_PDU_BASE_H

#include "Common/BrenSessionCommon/CPduBaseEx.h"

// The root of the ping servers' PDUs. Their type words form a space of their own: 10101 here
// is not the controller PDU of the same number.
class CPingSvrPduBase : public CPduBaseEx<unsigned short> {
public:
    explicit CPingSvrPduBase(unsigned short aType) : CPduBaseEx<unsigned short>(aType) {}
};

#endif
