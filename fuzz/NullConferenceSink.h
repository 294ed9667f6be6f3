/*
 * Overrides the conference callbacks with empty bodies, so a report ends where it arrives and
 * nothing flows back to the conference. The class has no fields, so the callbacks may come in any
 * order or repeatedly, and one instance can serve several conferences. A target that wants to
 * check a report can derive from it and override that callback alone.
 */
#ifndef NULL_CONFERENCE_SINK_H
#define NULL_CONFERENCE_SINK_H

#include <list>

#include "util/confcli/IConferenceSink.h"

// A conference's application that hears everything and does nothing: the fuzz targets watch
// the sessions and the receive path, not the conference's reports.
class NullConferenceSink : public IConferenceSink {
public:
    // The strings are taken by value here, unlike the const references further down; override
    // requires the parameter types to match the base exactly.
    void OnConferenceJoinConfirm(int, const CBrenSID&, const CBrenSID&, const CBrenSID&, unsigned,
                                 CRtString, CRtString, CRtString) override {}
    void OnConferenceLeaveConfirm() override {}
    void OnConferenceLeave(int, const CBrenSID&) override {}
    void OnSubConferenceUpdate(unsigned, const CUpdateSubConference*) override {}
    void OnRosterUpdate(unsigned, const CUpdateRoster*) override {}
    void OnResourceUpdate(unsigned, const CUpdateResource*) override {}
    void OnChannelUpdate(unsigned, const CUpdateChannel*) override {}
    void OnUserRole(const CBrenSID&, const CBrenSID&, unsigned, unsigned) override {}
    void OnUserPriviledge(const CBrenSID&, unsigned, const CUpdatePriviledge*) override {}
    void OnUserStatus(const CBrenSID&, const CBrenSID&, unsigned, unsigned) override {}
    void OnUserDisconnected(const CBrenRosterInfo&, unsigned) override {}
    void OnConferenceStatus(const CBrenSID&, CONF_STATUS_TYPE) override {}
    // The pointer is not touched, so a null buffer or a zero length makes no difference here.
    void OnReceiveData(const CBrenSID&, const CBrenSID&, DATA_Priority, unsigned, unsigned,
                       unsigned char*) override {}
    // The session pointer is dropped without adding or releasing a reference; a target that wants
    // to drive the session must capture it by overriding this.
    void OnSessionCreateConfirm(int, const CSessionKey&, const CRtString&,
                                ISessionClient*) override {}
    void OnSessionCreateIndication(const CBrenSID&, const CSessionKey&, const CRtString&,
                                   ISessionClient*) override {}
    // Has nothing to undo, since the two create callbacks kept no session.
    void OnSessionClose(int, const CSessionKey&, const CBrenSID&) override {}
    void OnInviteH323Response(const CRtString&, const CRtString&, const CRtString&, int) override {}
    void OnDelayTime(unsigned, unsigned) override {}
    void OnBeginRecordFailed(bool) override {}
    void OnRecordNotify(bool) override {}
    void OnInvitePhoneConfirm(int, const CRtString&) override {}
    void OnConferencePhone(CUpdateType, const std::list<CPhoneInfo>&) override {}
    void OnReceiveTCSData(unsigned, unsigned char*) override {}
    void OnOptionUpdate(unsigned, void*) override {}
};

#endif
