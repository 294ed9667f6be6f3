#ifndef CDS_PNG_OBJECT_H
#define CDS_PNG_OBJECT_H

#include "conference/Ds/CDsDibObject.h"

// A page picture in PNG: the bytes travel unchanged.
class CDsPngObject : public CDsDibObject {
public:
    CDsPngObject() : CDsDibObject(OBJ_TYPE_PNG) {}
    CDsPngObject(unsigned char* data, unsigned len) : CDsDibObject(OBJ_TYPE_PNG) {
        SetPngBits(data, len);
    }

    // 1 for no data (the old block stays), 2 / 3 when no block / buffer, else 0.
    int SetPngBits(unsigned char* data, unsigned len) { return SetBits(data, len); }
    // A copy the caller frees with delete[]: 0, or 1 without bytes, 2 without memory.
    int GetPngBits(unsigned char*& out, unsigned& len) const { return GetBits(out, len); }
};

#endif
