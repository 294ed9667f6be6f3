#ifndef CUPDATE_RESOURCE_H
#define CUPDATE_RESOURCE_H

#include "Common/BrenSessionCommon/CBrenResource.h"
#include "Common/BrenSessionCommon/CBrenUpdateRecordT.h"

// An update of a resource.
class CUpdateResource : public CBrenUpdateRecordT<CBrenResource> {
public:
    CUpdateResource() {}
    CUpdateResource(CUpdateType aAction, const CBrenResource& aRecord)
        : CBrenUpdateRecordT<CBrenResource>(aAction, aRecord) {}
};

#endif
