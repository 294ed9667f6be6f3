#ifndef CAS_BUFFER_H
#define CAS_BUFFER_H

#include "Common/BrenSessionCommon/videobuffer/CDropBuffer.h"

// The application-sharing session's send queue. A shared desktop image is only worth sending
// whole and newest: a key frame's first package replaces every whole frame still waiting, so
// only the rest of a frame already on its way stays ahead of it.
//
// No lock: used by the sharing session on the thread that runs its sends.
class CASBuffer : public CDropBuffer {
public:
    CASBuffer();
    ~CASBuffer() override;

    void Push(CDataPackage* package) override;
};

#endif
