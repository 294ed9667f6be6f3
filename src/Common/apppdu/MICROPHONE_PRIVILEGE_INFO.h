#ifndef MICROPHONE_PRIVILEGE_INFO_H
#define MICROPHONE_PRIVILEGE_INFO_H

// One speaker's microphone right as the audio component keeps it; the active-speaker notice
// sends the user value and the flag of each.
struct MICROPHONE_PRIVILEGE_INFO {
    unsigned int dwNodeID;
    unsigned int dwUserID;
    bool bPrivilege;
};

#endif
