// Every reply parser of the site's web service over the same untrusted bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "conference/WebAccess/ChangePasswordHandle.h"
#include "conference/WebAccess/ConferenceInfoHandle.h"
#include "conference/WebAccess/ConferenceListHandle.h"
#include "conference/WebAccess/JoinConferenceInfoHandle.h"
#include "conference/WebAccess/ScheduleConferenceInfoHandle.h"
#include "conference/WebAccess/VersionUpdateHandle.h"
#include "conference/WebAccess/WACKUpdateInfoHandle.h"
#include "conference/WebAccess/WAServerHandle.h"
#include "conference/WebAccess/WAServiceHandle.h"
#include "conference/WebAccess/WASiteInfoHandler.h"
#include "conference/WebAccess/WATerminalUpdateInfoHandle.h"
#include "conference/WebAccess/WAUserInfoHandle.h"

// Parse results are ignored, since refusing a reply is a valid outcome; a run fails only if a
// parser crashes or a sanitizer stops it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The explicit length keeps zero bytes inside the reply and needs no terminator, which the
    // fuzzer's data does not promise.
    const CRtString reply(reinterpret_cast<const char*>(data), size);

    CRtString sms, fix, repeat;
    int join = 0;
    WASiteInfo site;
    WAServer login, entry;
    WASiteInfoHandler(sms, fix, repeat, join).Parse(reply, site, login, entry);

    WAUserInfo user;
    int code003 = 0;
    // Must run before the service parser below, which is built from this user: whatever the reply
    // put into it reaches that handler too.
    WAUserInfoHandle().Parse(reply, user, code003);
    ChangePasswordHandle().Parse(reply);

    // Starts null so that the delete[] below is harmless when the parser sets no buffer; an array
    // it does set belongs to this caller.
    unsigned char* buffer = nullptr;
    unsigned int length = 0;
    std::vector<WAService> services;
    WAServiceHandle("pw", user).Parse(reply, buffer, length, "0123456789abcdef0123456789abcdef",
                                      services);
    delete[] buffer;
    std::vector<WAServer> servers;
    WAServerHandle().Parse(reply, servers);

    CRtString url;
    VersionUpdateHandle().Parse(reply, url);
    WACKUpdateInfo ck;
    WACKUpdateInfoHandle().Parse(reply, ck);
    WATerminalUpdateInfo terminal;
    WATerminalUpdateInfoHandle().Parse(reply, terminal);

    CRtString download, loader, meeting, ps;
    JoinConferenceInfoHandle("name").Parse(reply, download, loader, meeting, ps);

    // The lists hold raw pointers that this caller must delete, so a record may stand in just one
    // of them, once.
    std::vector<WAConfInfo*> own, pub;
    ConferenceListHandle("http://site/").Parse(reply, own, pub);
    for (WAConfInfo* conf : own) delete conf;
    for (WAConfInfo* conf : pub) delete conf;
    WAConfInfo info;
    ConferenceInfoHandle().Parse(reply, &info);
    CRtString confId, joinUrl;
    ScheduleConferenceInfoHandle().Parse(reply, confId, joinUrl);
    return 0;
}
