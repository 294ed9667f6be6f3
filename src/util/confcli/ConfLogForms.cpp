/*
 * Turns conference records into one-line texts for log lines. Each overload formats its record
 * into a stack buffer with snprintf and returns the result as a CRtString, so the three share no
 * state and can be called in any order. The casts to int make each number match its %d whatever
 * type the field has.
 */
#include "util/confcli/ConfLogForms.h"

#include <cstdio>

CRtString ConfLogForms::Of(const CJoinInfo& aInfo) {
    // snprintf ends the text within the buffer: at most 511 characters and the terminator, with
    // longer text cut at the end.
    char text[512];
    snprintf(text, sizeof(text), "\n JoinInfo: mode=%d,lastPubAddr=%s,lastUserArea=%s,pingSvrAddr=%s",
             static_cast<int>(aInfo.mode()), aInfo.lastPubAddr().c_str(),
             aInfo.lastUserArea().c_str(), aInfo.pingSvrAddr().c_str());
    return text;
}

CRtString ConfLogForms::Of(const CBrenRosterInfo& aInfo) {
    char text[512];
    snprintf(text, sizeof(text),
             "\n UserInfo: ID=%d,name=%s,role=%d,privilege=%d,area=%s,extend=%s,status=%d",
             static_cast<int>(aInfo.GetImUserId().m_dwUserID), aInfo.GetImUserName().c_str(),
             static_cast<int>(aInfo.GetRole()), static_cast<int>(aInfo.GetPri()),
             aInfo.GetAreaCode().c_str(), aInfo.GetUserData().c_str(),
             static_cast<int>(aInfo.GetStatus()));
    return text;
}

CRtString ConfLogForms::Of(const CConfDetailInfo& aInfo) {
    char text[1024];
    // Some labels differ from the field names: flag is m_joinBefore, license is m_extendData and
    // extend is m_userData.
    snprintf(text, sizeof(text),
             "\n ConfInfo: ID=%s,cluster=%s,name=%s,flag=%d,attendee=%d,start=%d,duration=%d,"
             "type=%d,license=%s,area=%s,extend=%s,main=%s",
             aInfo.m_confID.c_str(), aInfo.m_clusterID.c_str(), aInfo.m_confName.c_str(),
             static_cast<int>(aInfo.m_joinBefore), static_cast<int>(aInfo.m_maxAttendee),
             static_cast<int>(aInfo.m_startTime), static_cast<int>(aInfo.m_duration),
             static_cast<int>(aInfo.m_serviceType), aInfo.m_extendData.c_str(),
             aInfo.m_areaCode.c_str(), aInfo.m_userData.c_str(), aInfo.m_mainConfID.c_str());
    return text;
}
