#ifndef CGC_PDU_BASE_H
#define CGC_PDU_BASE_H

#include "Common/BrenSessionCommon/CPduBaseEx.h"

// The root of the controller PDUs, type words 10101 to 10118. Like every PDU object it stays on
// the thread of the ping that builds or decodes it.
class CGcPduBase : public CPduBaseEx<unsigned short> {
public:
    explicit CGcPduBase(unsigned short aType) : CPduBaseEx<unsigned short>(aType) {}
};

#endif
