#ifndef CPDU_BASE_H
#define CPDU_BASE_H

#include "util/h/RtMessageBlock.h"
#include "util/h/RtMutex.h"
#include "util/h/RtReferenceControl.h"

// The root of the conference-server, controller and ping-server PDUs. The count takes no lock:
// a PDU object stays on the one thread that builds or decodes it; only encoded blocks travel.
// Senders build PDUs on the stack without counting them; a decoding factory hands out objects
// that hold one reference for the caller.
class CPduBase : public CRtReferenceControlT<CRtMutexNullSingleThread> {
public:
    ~CPduBase() override {}

    // RT_OK, or RT_ERROR_FAILURE when the PDU's own stream failed.
    virtual int Encode(CRtMessageBlock& aBlock) const = 0;
    virtual int Decode(CRtMessageBlock& aBlock) = 0;
    // The room a sender reserves before Encode: never less than Encode writes into the block.
    virtual unsigned int GetLength() const = 0;
};

#endif
