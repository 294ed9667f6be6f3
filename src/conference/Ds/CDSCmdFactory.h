#ifndef CDS_CMD_FACTORY_H
#define CDS_CMD_FACTORY_H

class CDSCmdBase;

// Makes the commands a caller fills on the heap: a bare command, page data and page step data.
// The caller owns the result and deletes it through the base.
class CDSCmdFactory {
public:
    virtual ~CDSCmdFactory() {}

    // Null for every kind but 0, 10 and 17.
    static CDSCmdBase* CreateCmd(int kind);
};

#endif
