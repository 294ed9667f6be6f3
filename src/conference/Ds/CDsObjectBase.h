#ifndef CDS_OBJECT_BASE_H
#define CDS_OBJECT_BASE_H

#include "conference/Ds/CEMObject.h"

// An archive object with a second, descriptive form (its information record).
class CDsObjectBase : public CEMObject {
public:
    virtual int SerializeInfoToArchive(CEMArchive&) { return 0; }
    virtual int SerializeInfoFromArchive(CEMArchive&) { return 0; }
};

#endif
