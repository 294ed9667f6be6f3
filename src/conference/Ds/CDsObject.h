#ifndef CDS_OBJECT_H
#define CDS_OBJECT_H

#include "conference/Ds/CDsObjectBase.h"

class CDsObject : public CDsObjectBase {
public:
    // Every object compares equal; nothing orders page content.
    virtual int Compare(const CEMObject&) { return 1; }
};

#endif
