#ifndef AS_COMPONENT_STATE_H
#define AS_COMPONENT_STATE_H

// The states of application sharing's session logic, sharer and viewer, held as signed 32-bit
// values: the logic stores 1, 11, 21, 22, 23, 31 and 33; 20, 32 and 41 are the sharer's and the
// viewer's own.
enum ASComponentState : int {
    AS_STATE_NONE = -1,
    AS_STATE_IDLE = 1,
    AS_STATE_CONTROLLED = 11,
    AS_SHARER_READY = 20,
    AS_SHARER_INITIALIZED = 21,
    AS_SHARER_PAUSED = 22,
    AS_SHARER_SHARING = 23,
    AS_BROWSER_STOPPED = 31,
    AS_BROWSER_PAUSED = 32,
    AS_BROWSER_BROWSING = 33,
    AS_SHARER_STOPPED = 41,
};

// The commands of the control PDU.
enum ASControlCommand : unsigned char {
    GRANT_CTRL_RQST = 2,  // the sharer offers control
    GRANT_CTRL_RSP = 3,   // a viewer answers an offer
    APPLY_CTRL = 5,       // a viewer asks for control
    APPLY_CTRL_RSP = 6,   // the sharer's answer; parameter 1 granted
    APPLY_CTRL_CANCEL = 7,
    CANCEL_CTRL = 8,
    ALLOW_COMMENT = 11,
    FORBID_COMMENT = 12,
};

// Data flags and priorities of the sharing session.
enum : unsigned int {
    AS_DATA_FLAG_CONTROL = 2,
    AS_DATA_FLAG_KEY_FRAME = 13,
    AS_DATA_FLAG_FRAME = 14,
};

#endif
