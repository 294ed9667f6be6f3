#ifndef C_JOIN_INFO_H
#define C_JOIN_INFO_H

#include "util/h/RtString.h"

// How a conference is to be joined: straight to the controllers (a box site) or after the
// server orientation of a service site, with what an earlier join found.
class CJoinInfo {
public:
    enum JoinMode { JOIN_MODE_BOX = 0, JOIN_MODE_SERVICE = 1 };
    enum ConfType { CONF_TYPE_MAIN = 0, CONF_TYPE_SUB = 1 };

    CJoinInfo() : m_mode(JOIN_MODE_BOX), m_confType(CONF_TYPE_MAIN) {}
    CJoinInfo(JoinMode aMode, ConfType aType, const CRtString& aLastPubAddr,
              const CRtString& aLastUserArea, const CRtString& aPingSvrAddr)
        : m_mode(aMode),
          m_confType(aType),
          m_lastPubAddr(aLastPubAddr),
          m_lastUserArea(aLastUserArea),
          m_pingSvrAddr(aPingSvrAddr) {}

    JoinMode mode() const { return m_mode; }
    void mode(JoinMode aMode) { m_mode = aMode; }
    ConfType getConfType() const { return m_confType; }
    CRtString lastPubAddr() const { return m_lastPubAddr; }
    CRtString lastUserArea() const { return m_lastUserArea; }
    CRtString pingSvrAddr() const { return m_pingSvrAddr; }

    bool IsFirstJoin() const {
        return m_mode == JOIN_MODE_SERVICE && m_lastPubAddr.empty() && m_lastUserArea.empty() &&
               m_pingSvrAddr.empty();
    }
    // The ping-server address is not needed: the orientation can find it again.
    bool NonFirstJoin() const {
        return m_mode == JOIN_MODE_SERVICE && !m_lastPubAddr.empty() && !m_lastUserArea.empty();
    }

private:
    JoinMode m_mode;
    ConfType m_confType;
    CRtString m_lastPubAddr;
    CRtString m_lastUserArea;
    CRtString m_pingSvrAddr;
};

#endif
