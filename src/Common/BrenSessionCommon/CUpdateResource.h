#ifndef CUPDATE_RESOURCE_H
#define CUPDATE_RESOURCE_H

#include "CBrenResource.h"
#include "CBrenUpdateRecordT.h"

// An update of a resource.
class CUpdateResource : public CBrenUpdateRecordT<CBrenResource> {
public:
    CUpdateResource() {}
    CUpdateResource(CUpdateType aAction, const CBrenResource& aRecord)
        : CBrenUpdateRecordT<CBrenResource>(aAction, aRecord) {}
};

#endif
