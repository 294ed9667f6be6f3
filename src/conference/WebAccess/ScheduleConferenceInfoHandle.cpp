#include "conference/WebAccess/ScheduleConferenceInfoHandle.h"

#include "conference/WebAccess/WebLastError.h"
#include "conference/WebAccess/WebReplyRules.h"

int ScheduleConferenceInfoHandle::MapScheduleReturn(int aReturn) {
    static const struct {
        int value;
        int code;
    } kCodes[] = {{0, 0},     {-3, 4007},  {-4, 4015},  {-7, 4011},  {-8, 4012},
                  {-9, 4016}, {-13, 4018}, {-14, 4019}, {-16, 4023}, {-17, 4022}};
    for (const auto& entry : kCodes)
        if (entry.value == aReturn) return entry.code;
    return WA_ERROR_RETURN;
}

int ScheduleConferenceInfoHandle::Parse(const CRtString& aReply, CRtString& aConfId,
                                        CRtString& aJoinUrl) {
    TiXmlElement* root = LoadReplyRoot(m_doc, aReply);
    if (!root) return WA_ERROR_BAD_REPLY;
    int code = MapScheduleReturn(GetDWORD(root, "return"));
    if (code) {
        ParseErrorMessage(root);
        return code;
    }
    if (const TiXmlElement* message = root->FirstChildElement("message")) {
        aConfId = GetText(message, "confId");
        aJoinUrl = GetText(message, "attendeeJoinUrl");
    }
    NoError();
    return 0;
}
