/*
 * Stands in for what surrounds CConfClient. Two subclasses override its creation hook:
 * TestConfClient hands out a RecordingConference owned by the test, while ProviderConfClient lets
 * the base class build a conference and then gives it the test's connection provider. Requests
 * land in RecordingConference, roster changes in FakeConfData and notices in RecordingSink, which
 * keep separate lists of lines; session components write to one common list, so the order between
 * them is kept. Scripted results are public fields, to be set before the call that returns them.
 * Some operations return a fixed value and leave no line, so a missing line does not prove that no
 * call came.
 */
#ifndef CONF_CLIENT_DOUBLES_H
#define CONF_CLIENT_DOUBLES_H

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "conference/ConfClient/CConfClient.h"
#include "h/SDKInterfaces/IComponentBaseEx.h"
#include "h/SDKInterfaces/interfaces.h"
#include "h/SDKInterfaces/IConfData.h"
#include "util/confcli/CConference.h"
#include "util/confcli/IConference.h"

// Doubles around the conference client: a conference that records every request, a roster
// store, the application's sink and session components. Each writes one readable line per
// call, so a test compares the whole conversation at once.
namespace confclienttest {

// Digits are not padded: 0x01200105 becomes "0x1200105" and zero becomes "0x0", so expected lines
// must drop leading zeros too. The buffer has room for the prefix, 16 digits and the terminator.
inline std::string Hex(unsigned long aValue) {
    char text[24];
    snprintf(text, sizeof(text), "0x%lX", aValue);
    return text;
}

// Names may hold zero bytes (UTF-16): shown as hex, two digits a byte.
inline std::string HexBytes(const std::string& aBytes) {
    std::string text;
    char digits[4];
    // Reading the bytes as unsigned matters: a signed 0xFF would widen to a negative int and print
    // as FFFFFFFF, cut short by the buffer. The four bytes A, 0, l, 0 give "41006C00".
    for (unsigned char c : aBytes) {
        snprintf(digits, sizeof(digits), "%02X", c);
        text += digits;
    }
    return text;
}

using Lines = std::vector<std::string>;

// A conference that answers every request with its scripted result and records it. The
// test plays the session core by calling the client's IConferenceSink operations.
class RecordingConference : public IConference {
public:
    // References are not counted, and releasing never deletes: the object's lifetime is that of
    // the test's variable.
    uint32_t AddReference() override { return 1; }
    uint32_t ReleaseReference() override { return 1; }

    int JoinConference(const CConfDetailInfo& aConfInfo, const CBrenRosterInfo& aUserInfo,
                       unsigned short aNumberController, const CRtString* aControllers,
                       int aIsSingleServer, unsigned aJoinFlag, unsigned aOrientWord,
                       const CJoinInfo& aJoinInfo) override {
        // Only the first controller is printed after the count, even when there are more. A null
        // array is allowed and prints nothing there, as in "controllers=0:".
        calls.push_back("Join conf=" + aConfInfo.m_confID + " site=" +
                        std::to_string(aConfInfo.m_siteID) + " mode=" +
                        std::to_string(aJoinInfo.mode()) + " role=" + Hex(aUserInfo.GetRole()) +
                        " controllers=" + std::to_string(aNumberController) + ":" +
                        (aControllers ? *aControllers : CRtString()) + " single=" +
                        std::to_string(aIsSingleServer) + " flag=" + Hex(aJoinFlag) +
                        " orient=" + std::to_string(aOrientWord));
        // The line is recorded before the scripted result is returned, so a join that is made to
        // fail still appears in calls.
        return joinResult;
    }
    int GetJoinConferenceErrorInfo(bool&, std::list<TransportAddress>&) override { return 0; }
    int LeaveConference(unsigned aReason, int aConfClose) override {
        calls.push_back("Leave " + std::to_string(aReason) + " " + std::to_string(aConfClose));
        return 0;
    }
    int ResetConference(unsigned) override { return 0; }
    int CreateSubConference(CBrenSubConference&, const CCmUserID&, const IConferenceSink*,
                            IConference*&) override {
        // Answers with a non-zero code and leaves the caller's conference pointer as it was.
        return 10004;
    }
    int DestorySubConference(const CRtString&) override { return 0; }
    int UpdateSubConference(unsigned, const CUpdateSubConference*) override { return 0; }
    // Writes one line per record but returns a single result for the whole batch. A count of zero
    // leaves no line and still returns resourceResult.
    int UpdateResource(unsigned aCount, const CUpdateResource* aUpdates) override {
        for (unsigned i = 0; i < aCount; ++i) {
            const CBrenResource& r = aUpdates[i].m_record;
            // A text value is read up to its first zero byte, so m_value must hold a terminator.
            // Other types go through GetValue and are printed in decimal.
            std::string value = CBrenResource::IsTextType(r.m_type)
                                    ? std::string(reinterpret_cast<const char*>(r.m_value))
                                    : std::to_string(r.GetValue());
            calls.push_back("Resource action=" + std::to_string(aUpdates[i].m_action) +
                            " type=" + std::to_string(r.m_type) + " value=" + value);
        }
        return resourceResult;
    }
    int UpdateChannel(unsigned, const CUpdateChannel*) override { return 0; }
    int UpdateRoster(const CBrenRosterInfo& aInfo) override {
        calls.push_back("Roster node=" + Hex(aInfo.GetNodeId().GetBuffer()) + " name=" +
                        aInfo.GetImUserName());
        return 0;
    }
    int SetUserRole(unsigned aOldRole, unsigned aNewRole, const CBrenSID& aNodeID,
                    int aFlag) override {
        calls.push_back("Role " + Hex(aOldRole) + "->" + Hex(aNewRole) + " node=" +
                        Hex(aNodeID.GetBuffer()) + " flag=" + std::to_string(aFlag));
        return 0;
    }
    // Like UpdateResource, this gives one line per entry, in array order, and one result for the
    // batch.
    int SetUserPriviledge(unsigned aCount, const CUpdatePriviledge* aUpdates) override {
        for (unsigned i = 0; i < aCount; ++i) {
            calls.push_back("Priviledge " + Hex(aUpdates[i].m_oldPriviledge) + "->" +
                            Hex(aUpdates[i].m_newPriviledge) +
                            " node=" + Hex(aUpdates[i].m_userNodeId.GetBuffer()));
        }
        return priviledgeResult;
    }
    int SetUserStatus(unsigned, unsigned, const CBrenSID&) override { return 0; }
    int SetConferenceStatus(CONF_STATUS_TYPE) override { return 0; }
    int EjectUser(const CBrenSID& aNodeID) override {
        calls.push_back("Eject node=" + Hex(aNodeID.GetBuffer()));
        return 0;
    }
    int SendData(const CBrenSID& aDestID, DATA_Priority aPriority, unsigned aDataFlag,
                 unsigned aLength, unsigned char* aData) override {
        calls.push_back("SendData dest=" + Hex(aDestID.GetBuffer()) + " vip=" +
                        Hex(static_cast<unsigned long>(aDestID.GetVirtualIP())) + " priority=" +
                        std::to_string(aPriority) + " flag=" + std::to_string(aDataFlag));
        // The payload stays out of the line because it may be binary. Each call replaces the
        // earlier one, so check sent before the next SendData.
        sent.assign(reinterpret_cast<const char*>(aData), aLength);
        return 0;
    }
    int CreateSession(const CSessionKey& aKey, unsigned aNumberResource, const CBrenResource*,
                      const CRtString&) override {
        calls.push_back("CreateSession " + std::to_string(aKey.m_wType) + " resources=" +
                        std::to_string(aNumberResource));
        return sessionResult;
    }
    int CloseSession(const CSessionKey&, int) override { return 0; }
    int SetOption(unsigned aOption, void* aValue) override {
        // The option number decides how the untyped pointer is read: the key text as a
        // zero-terminated string, anything else as an int. A new option that carries another type
        // needs its own case here.
        std::string value = aOption == IConference::OPT_SECURITY_KEY_TEXT
                                ? std::string(static_cast<const char*>(aValue))
                                : std::to_string(*static_cast<int*>(aValue));
        calls.push_back("SetOption " + std::to_string(aOption) + " " + value);
        return 0;
    }
    int GetOption(unsigned, void*) override { return 10004; }
    // Neither this nor DecryptData writes to the output buffer or its length, though both return
    // 0; the caller finds there what it had put in.
    int EncryptData(unsigned char*, unsigned, unsigned char*, unsigned&) override { return 0; }
    int DecryptData(unsigned char*, unsigned, unsigned char*, unsigned&) override { return 0; }
    void BeginRecord(bool aIsBegin) override {
        calls.push_back(std::string("BeginRecord ") + (aIsBegin ? "1" : "0"));
    }
    // The two addresses are printed as they are, but the user name goes through HexBytes, because
    // it may hold zero bytes.
    int InviteH323User(const CRtString& aGatewayIP, const CRtString& aMcuIP,
                       const CRtString& aUserName, InviteType aType) override {
        calls.push_back("InviteH323 gw=" + aGatewayIP + " mcu=" + aMcuIP + " name=" +
                        HexBytes(aUserName) + " type=" +
                        std::to_string(static_cast<unsigned>(aType)));
        return h323Result;
    }
    // One line per phone in list order, and none for an empty list. A phone named "Desk" with
    // m_value 9 and m_status 2 shows name=4465736B, role=0x9 and status=2; m_value is what appears
    // under "role".
    int InvitePhones(const std::list<CPhoneInfo>& aPhones) override {
        for (const CPhoneInfo& phone : aPhones)
            calls.push_back("InvitePhone no=" + phone.m_phoneNumber + " name=" + HexBytes(phone.m_name) +
                            " id=" + Hex(phone.m_phoneId.GetBuffer()) + " role=" +
                            Hex(phone.m_value) + " status=" + std::to_string(phone.m_status));
        return 0;
    }
    int CancelInvitePhone(const CRtString& aPhoneNo) override {
        calls.push_back("CancelPhone no=" + aPhoneNo);
        return 0;
    }
    int EjectPhone(const CPhoneInfo& aPhone) override {
        calls.push_back("EjectPhone id=" + Hex(aPhone.m_phoneId.GetBuffer()) + " no=" +
                        aPhone.m_phoneNumber + " name=" + HexBytes(aPhone.m_name) + " role=" +
                        Hex(aPhone.m_value));
        return 0;
    }
    int Send2TCSData(unsigned, unsigned char*) override { return 0; }

    // Only the lines that start with aPrefix.
    Lines Only(const std::string& aPrefix) const {
        Lines picked;
        for (const std::string& line : calls) {
            if (line.compare(0, aPrefix.size(), aPrefix) == 0) picked.push_back(line);
        }
        return picked;
    }

    // TestConfClient adds its "Destroy" line here as well, so a test can check that the release
    // comes after the requests before it.
    Lines calls;
    std::string sent;
    // Zero is the default for all five results; a test sets another value to play a refusal. They
    // stay in force until changed, not just for one call.
    int joinResult = 0;
    int resourceResult = 0;
    int priviledgeResult = 0;
    int h323Result = 0;
    int sessionResult = 0;
};

// A conference client whose conference is the test's double: creation hands it out (or
// fails with the scripted result), release is recorded.
class TestConfClient : public CConfClient {
public:
    // Keeps a reference only, so the conference has to be declared before the client and outlive
    // it.
    explicit TestConfClient(RecordingConference& aConference) : m_conference(aConference) {}
    // Releasing here, and not leaving it to the base destructor, lets virtual calls still reach
    // the overrides of this class. Once the base destructor runs, they would go to CConfClient's
    // own versions.
    ~TestConfClient() override { ReleaseConference(); }

    int createResult = 0;
    int created = 0;
    int destroyed = 0;

protected:
    int CreateConferenceInstance(const CRtString& aConfID, const CCmUserID&,
                                 IConference*& aConference) override {
        // The count and the identifier are taken before the scripted failure, so created counts
        // attempts, not successes. On failure aConference is left untouched.
        ++created;
        lastConfID = aConfID;
        if (createResult != 0) return createResult;
        aConference = &m_conference;
        return 0;
    }
    // Nothing is deleted, since the conference belongs to the test; the release is only counted
    // and added to the conference's own lines.
    void DestroyConferenceInstance(IConference*) override {
        ++destroyed;
        m_conference.calls.push_back("Destroy");
    }

public:
    CRtString lastConfID;

private:
    RecordingConference& m_conference;
};

// A conference client on real conferences whose connections come from the given provider
// (not owned; outlives the client).
class ProviderConfClient : public CConfClient {
public:
    explicit ProviderConfClient(IConnProvider* aProvider) : m_provider(aProvider) {}
    // Borrowed pointer. Nothing in this class clears it on release, so use it only while the
    // client still holds that conference.
    IConference* conference = nullptr;  // the last one made

protected:
    int CreateConferenceInstance(const CRtString& aConfID, const CCmUserID& aUserID,
                                 IConference*& aConference) override {
        int result = CConfClient::CreateConferenceInstance(aConfID, aUserID, aConference);
        // The provider can be set only once the base class has made the object. The null check
        // covers a creation that yields none, and the cast relies on the base class making a
        // CConference.
        if (aConference) static_cast<CConference*>(aConference)->SetConnProvider(m_provider);
        conference = aConference;
        return result;
    }

private:
    IConnProvider* m_provider;
};

// The roster store: records by node identifier (the index byte cleared).
class FakeConfData : public IConfData {
public:
    // Clears the low byte, so 0x01200105 and 0x0120010A both map to 0x01200100 and share one
    // record.
    static unsigned Node(unsigned long aId) { return static_cast<unsigned>(aId) & ~0xFFu; }

    void ClearAllRosterInfo() override { records.clear(); }
    // An unknown user leaves aInfo as the caller passed it, with no result to tell so; preset it
    // to something recognisable when testing that case.
    void GetRosterInfo(unsigned long aUserId, CBrenRosterInfo& aInfo) override {
        auto it = records.find(Node(aUserId));
        if (it != records.end()) aInfo = it->second;
    }
    void UpdateCBrenRosterInfo(const CBrenRosterInfo& aInfo,
                               UpdateRosterInfoType aType) override {
        unsigned node = Node(aInfo.GetNodeId().GetBuffer());
        // Written before the store changes, and with the masked node, not the full identifier.
        calls.push_back("Update " + std::to_string(aType) + " node=" + Hex(node) +
                        " role=" + Hex(aInfo.GetRole()) + " pri=" + Hex(aInfo.GetPri()) +
                        " status=" + Hex(aInfo.GetStatus()));
        if (aType == UPDATE_ROSTER_REMOVE) {
            records.erase(node);
        } else {
            // Any type other than removal replaces the whole record; fields are not merged with
            // the old ones. An unknown node is added.
            records[node] = aInfo;
        }
    }
    const char* GetUserInfoXml() override { return ""; }
    // Walks the records in ascending node order and returns the first whose role has the top bit
    // set. 0xD0000000 qualifies, 0x40000000 does not. With no match aInfo stays unchanged.
    bool GetHostInfo(CBrenRosterInfo& aInfo) override {
        for (const auto& entry : records) {
            if (entry.second.GetRole() & 0x80000000u) {
                aInfo = entry.second;
                return true;
            }
        }
        return false;
    }
    bool HaveH323() override { return haveH323; }

    // Fills the store without writing a line, so a test can prepare its roster and still find only
    // the client's updates in calls.
    void Put(const CBrenRosterInfo& aInfo) { records[Node(aInfo.GetNodeId().GetBuffer())] = aInfo; }

    std::map<unsigned, CBrenRosterInfo> records;
    Lines calls;
    bool haveH323 = false;
};

// Booleans come out as 1 or 0, because std::to_string turns them into numbers.
class RecordingSink : public IConfClientSink {
public:
    void OnCallAtt(bool aStart, int aSeconds, unsigned long aCallerId) override {
        Add("OnCallAtt " + std::to_string(aStart) + " " + std::to_string(aSeconds) + " " +
            Hex(aCallerId));
    }
    void OnCallingResponseAtt(int aUserId) override {
        // The cast to unsigned comes before widening: where unsigned long has 64 bits, -1 prints
        // as 0xFFFFFFFF and not as sixteen F digits.
        Add("OnCallingResponseAtt " + Hex(static_cast<unsigned>(aUserId)));
    }
    void OnJoinConference(int aResult) override { Add("OnJoinConference " + std::to_string(aResult)); }
    void OnLeaveConference(int aReason) override {
        Add("OnLeaveConference " + std::to_string(aReason));
    }
    void OnReconnectServer(int aResult) override {
        Add("OnReconnectServer " + std::to_string(aResult));
    }
    void OnRosterInfoUpdate(UpdateRosterInfoType aType, unsigned long aUserId, const char* aName,
                            int aNameLength, unsigned long aKinds) override {
        Add("OnRosterInfoUpdate " + std::to_string(aType) + " " + Hex(aUserId) + " name=" +
            std::to_string(aNameLength) + " kinds=" + Hex(aKinds));
        // The line carries just the length, since the name may contain zero bytes; the bytes are
        // kept here until the next update replaces them. The length must not be negative, as the
        // cast would make it huge.
        lastName.assign(aName, static_cast<size_t>(aNameLength));
    }
    void OnUpdateUserPriviledge(USER_PRIVILEDGE_TYPE aType, bool aSet) override {
        Add("OnUpdateUserPriviledge " + std::to_string(aType) + " " + std::to_string(aSet));
    }
    void OnBeginRecordFailed(bool aStart) override {
        Add("OnBeginRecordFailed " + std::to_string(aStart));
    }
    void OnRecordNotify(bool aOn) override { Add("OnRecordNotify " + std::to_string(aOn)); }
    void OnInvitePhoneConfirm(const char* aNumber, int aLength, bool aOk) override {
        // The number is taken by its length, so it needs no terminating zero.
        Add("OnInvitePhoneConfirm " + std::string(aNumber, static_cast<size_t>(aLength)) + " " +
            std::to_string(aOk));
    }
    void OnUserRoleUpdate(unsigned long aUserId, unsigned long aRole) override {
        // The role is printed in decimal here, unlike the hex used for the user: 0x80000000 reads
        // 2147483648.
        Add("OnUserRoleUpdate " + Hex(aUserId) + " " + std::to_string(aRole));
    }

    void Add(const std::string& aLine) { calls.push_back(aLine); }
    Lines calls;
    std::string lastName;
};

// A session component of one type; writes its calls into a trace shared by all components.
class RecordingComponent final : public IComponentBaseEx {
public:
    // The trace is held by reference and must outlive the component. Giving several components the
    // same one shows the order of calls between them.
    RecordingComponent(int aType, Lines& aTrace) : m_type(aType), m_trace(aTrace) {}

    int GetComponentType() override { return m_type; }
    int Attach(ISessionClient* aSession) override {
        // Records the address itself, so compare it with Hex of the expected session pointer; it
        // may differ from run to run.
        Add("Attach " + Hex(reinterpret_cast<uintptr_t>(aSession)));
        return 0;
    }
    int Detach(int) override { return 0; }
    void SetUserInfo(const CBrenRosterInfo& aInfo) override {
        Add("SetUserInfo role=" + Hex(aInfo.GetRole()));
    }
    void SetSecurity(bool aOn) override { Add("SetSecurity " + std::to_string(aOn)); }
    void BeginRecord(bool aStart) override { Add("BeginRecord " + std::to_string(aStart)); }
    void SetH323UserInside(bool aInside) override {
        Add("SetH323UserInside " + std::to_string(aInside));
    }

private:
    // Puts the component's type in front, so type 3 gives "3 SetSecurity 1" and lines from
    // different components can be told apart.
    void Add(const std::string& aLine) { m_trace.push_back(std::to_string(m_type) + " " + aLine); }

    int m_type;
    Lines& m_trace;
};

}  // namespace confclienttest

#endif
