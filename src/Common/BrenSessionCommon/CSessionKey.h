#ifndef CSESSION_KEY_H
#define CSESSION_KEY_H

// The session types, by the names the logs use.
enum RT_SESS_TYPE : unsigned short {
    RT_SESS_TYPE_CHAT = 4,
    RT_SESS_TYPE_FILETRANSFER = 8,
    RT_SESS_TYPE_VOIP_PC = 16,
    RT_SESS_TYPE_VIDEO = 32,
    RT_SESS_TYPE_PD = 256,  // document sharing
    RT_SESS_TYPE_AV_SHARE = 512,
    RT_SESS_TYPE_AS = 2048,  // application sharing
    RT_SESS_TYPE_POLLING = 4096,
    RT_SESS_TYPE_CB = 16384,
};

// The key of a session within a conference. It has no byte form of its own: the PDUs that
// carry it write the two values themselves, the id first.
class CSessionKey {
public:
    CSessionKey(unsigned short aType = 0, unsigned short aId = 0) : m_wType(aType), m_wID(aId) {}

    bool operator==(const CSessionKey& aOther) const {
        return m_wID == aOther.m_wID && m_wType == aOther.m_wType;
    }

    unsigned short m_wType;
    unsigned short m_wID;
};

#endif
