#ifndef CDS_JPEG_OBJECT_H
#define CDS_JPEG_OBJECT_H

#include "conference/Ds/CDsDibObject.h"

// A page picture in JPEG: the bytes travel unchanged.
class CDsJpegObject : public CDsDibObject {
public:
    CDsJpegObject() : CDsDibObject(OBJ_TYPE_JPEG) {}

    // 1 for no data (the old block stays), 2 / 3 when no block / buffer, else 0.
    int SetJpegBits(unsigned char* data, unsigned len) { return SetBits(data, len); }
    // A copy the caller frees with delete[]: 0, or 1 without bytes, 2 without memory.
    int GetJpegBits(unsigned char*& out, unsigned& len) const { return GetBits(out, len); }
};

#endif
