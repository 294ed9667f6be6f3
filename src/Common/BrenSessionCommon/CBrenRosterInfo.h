/*
 * Keeps a participant's identity, role, privilege, texts and status behind plain accessors and
 * declares the byte form. The setters store what they are given without checking it, and nothing
 * here links one field to another.
 */
#ifndef CBREN_ROSTER_INFO_H
#define CBREN_ROSTER_INFO_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/BrenSessionCommon/CCmUserID.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtString.h"

// One participant of the conference. Its wire order differs from the member order: the node
// id, the user identity, the role and the privilege come before the three texts.
class CBrenRosterInfo {
public:
    // These are flags within the role word, not exclusive values: a role of 0xC0000000 is host and
    // presenter at once.
    enum {
        ROLE_HOST = 0x80000000u,
        ROLE_PRESENTER = 0x40000000u,
    };

    CBrenRosterInfo();
    CBrenRosterInfo(const CBrenSID& aNodeId, const CCmUserID& aImUserId,
                    const CRtString& aImUserName, unsigned int aRole, unsigned int aPriviledge,
                    const CRtString& aUserData);

    // The user id and the node id are the same member. This returns a reference that lives no
    // longer than the entry, while GetNodeId returns a copy.
    const CBrenSID& GetUserId() const { return m_nodeId; }
    void SetUserId(const CBrenSID& aNodeId) { m_nodeId = aNodeId; }
    CBrenSID GetNodeId() const { return m_nodeId; }
    CCmUserID GetImUserId() const { return m_imUserId; }
    const CRtString& GetImUserName() const { return m_imUserName; }
    void SetImUserName(const CRtString& aName) { m_imUserName = aName; }
    unsigned int GetRole() const { return m_role; }
    // Replaces the whole word. To change one flag, combine it with GetRole first, or the other
    // bits are lost.
    void SetRole(unsigned int aRole) { m_role = aRole; }
    // Returns the masked bit rather than 0 or 1: a host yields 0x80000000, so test for nonzero and
    // do not compare with 1.
    unsigned int IsHost() const { return m_role & ROLE_HOST; }
    unsigned int IsPresentor() const { return m_role & ROLE_PRESENTER; }
    unsigned int GetPri() const { return m_priviledge; }
    void SetPriviledge(unsigned int aPriviledge) { m_priviledge = aPriviledge; }
    const CRtString& GetAreaCode() const { return m_areaCode; }
    void SetAreaCode(const CRtString& aAreaCode) { m_areaCode = aAreaCode; }
    unsigned int GetStatus() const { return m_status; }
    void SetStatus(unsigned int aStatus) { m_status = aStatus; }
    const CRtString& GetUserData() const { return m_userData; }
    void SetUserData(const CRtString& aUserData) { m_userData = aUserData; }
    // There is no setter: the value is 0 until Decode fills it.
    unsigned int GetLastValue() const { return m_lastValue; }

    int Encode(CRtMessageBlock& aBlock) const;
    // Reads straight into the members, so a failed call can leave a mix of old and new fields.
    int Decode(CRtMessageBlock& aBlock);
    unsigned int GetLength() const;

private:
    CBrenSID m_nodeId;
    CRtString m_imUserName;  // UTF-16 code units, little-endian
    unsigned int m_role;
    CCmUserID m_imUserId;
    unsigned int m_priviledge;
    CRtString m_areaCode;
    CRtString m_userData;  // user-data pairs
    unsigned int m_status;
    unsigned int m_lastValue;  // carried unchanged
};

#endif
