#ifndef TAG_CMD_PAGE_CHANGE_H
#define TAG_CMD_PAGE_CHANGE_H

// A presentation page's step: carried as raw bytes (8, with the i32's alignment) in the depends
// data of the synchronisation PDU and of the page PDU with action 4.
struct tagCmdPageChange {
    int nStepID;
    unsigned char byFlag;
};

#endif
