#ifndef CDS_CMD_SYNC_H
#define CDS_CMD_SYNC_H

#include "conference/Ds/CDSCmdBase.h"

// Kind 14: the audience's synchronisation is turned on or off.
class CDSCmdSync : public CDSCmdBase {
public:
    CDSCmdSync() : CDSCmdBase(DSCMD_SYNC), m_bSync(false) {}

    void Init(bool sync) { m_bSync = sync; }

    bool m_bSync;
};

#endif
