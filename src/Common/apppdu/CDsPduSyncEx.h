#ifndef CDS_PDU_SYNC_EX_H
#define CDS_PDU_SYNC_EX_H

#include "Common/apppdu/CDsPduSync.h"

// Type 39: the fields of type 26, built with value B instead of value D.
class CDsPduSyncEx : public CDsPduSync {
public:
    CDsPduSyncEx() : CDsPduSyncEx(0, 0, 0, 0) {}
    CDsPduSyncEx(unsigned char action, unsigned int documentId, unsigned int pageNo,
                 unsigned int valueB)
        : CDsPduSync(39, action, documentId, pageNo, valueB, 0) {}
};

#endif
