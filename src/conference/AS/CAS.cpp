/*
 * Wires the data layer and the session logic to each other, then splits the public calls between
 * them. Requests that are just a message on the channel go straight to the data layer, while those
 * that depend on the state of a share or a viewer go through the manager. Settings are kept here
 * and passed on at once.
 */
#include "conference/AS/CAS.h"

#include <cstdlib>

#include "conference/AS/ASComponentState.h"
#include "conference/AS/CAsShareInfoPdu.h"
#include "util/h/RtDebug.h"

// The link runs both ways: the manager sends through the data layer, and the data layer reports
// back to the manager as its sink. The two switches start with the same values as the members
// here.
CAS::CAS() {
    m_AsMgr.SetDataSource(&m_AsMgrData);
    m_AsMgr.SetH323UserInside(false);
    m_AsMgr.SetHardDecodeSuport(true);
    m_AsMgrData.SetSink(&m_AsMgr);
}

CAS::~CAS() {
    RT_INFO_TRACE_THIS("[AS]"
                       << "CAS::~CAS");
}

int CAS::Attach(ISessionClient* aSession) {
    const int ret = m_AsMgrData.Attach(aSession);
    // A failed attach hands the data layer's code to the caller and leaves the manager wired as
    // the constructor set it.
    if (ret != RT_OK) {
        RT_ASSERTE(RT_OK == ret);
        return ret;
    }
    m_AsMgr.SetDataSource(&m_AsMgrData);
    return RT_OK;
}

int CAS::Detach(int aReason) {
    m_AsMgrData.Detach(aReason);
    return RT_OK;
}

void CAS::SetUserInfo(const CBrenRosterInfo& aInfo) {
    m_AsMgr.SetUserInfo(aInfo);
    m_AsMgrData.SetUserInfo(aInfo);
}

void CAS::SetH323UserInside(bool aInside) {
    m_bH323UserInside = aInside;
    m_AsMgr.SetH323UserInside(aInside);
}

void CAS::SetSink(IASSink* aSink) {
    m_pSink = aSink;
    m_AsMgr.SetASSink(aSink);
}

void CAS::SetHardDecodeSuport(bool aHard) {
    m_bHardDecode = aHard;
    m_AsMgr.SetHardDecodeSuport(aHard);
}

// Sends the request and records the mode without calling the manager, whereas StopDesktopShare
// also stops the manager in the same call as its request.
void CAS::StartDesktopShare(SHARE_MODE aMode) {
    RT_INFO_TRACE("CAS::StartDestopShare join mode:" << static_cast<int>(aMode));
    m_AsMgrData.SendShareInfo(CAsShareInfoPdu::REQUEST_START);
    m_AsMgrData.SetAsMode(aMode);
    RT_INFO_TRACE("CAS::StartDestopShare end");
}

void CAS::StopDesktopShare() {
    RT_INFO_TRACE("CAS::StopDesktopShare join");
    m_AsMgrData.SendShareInfo(CAsShareInfoPdu::REQUEST_STOP);
    m_AsMgr.StopShareDeskTop();
}

void CAS::PauseDesktopShare() {
    RT_INFO_TRACE("CAS::PauseDesktopShare join");
    m_AsMgr.PauseShareDeskTop();
}

void CAS::ContinueDesktopShare() { m_AsMgr.ContinueDesktopShare(); }

void CAS::PullProcessID2As(WndHandle_Type aType, unsigned int* aPids, int aCount) {
    RT_INFO_TRACE("CAS::PullProcessID2As pids:" << (const void*)aPids << " pidNum:" << aCount);
    m_AsMgr.SetProcessID(aType, aPids, aCount);
    RT_INFO_TRACE("CAS::PullProcessID2As end ");
}

void CAS::StartApplyControl() {
    const bool result = m_AsMgr.ApplyDeskTopControl();
    RT_INFO_TRACE("CAS::StartApplyControl end " << result);
}

void CAS::SendKeyBoardOrMouseData(const _tagActionNode& aAction) {
    // The size is given because the record is raw bytes, in which a zero doesn't mark the end.
    const CRtString actions(reinterpret_cast<const char*>(aAction.m_bytes),
                            sizeof(aAction.m_bytes));
    if (m_AsMgr.SendMouseKeyb(actions) != 0)
        RT_ERROR_TRACE_THIS("[AS]"
                            << "CAS::SendKeyBoardOrMouseData join");
}

void CAS::ApplyControlRsp(unsigned int aNodeId, bool aResult) {
    RT_INFO_TRACE("CAS::ApplyControlRsp result:" << aResult);
    m_AsMgr.ApplyDeskTopControlRsp(aNodeId, aResult);
    RT_INFO_TRACE("CAS::ApplyControlRsp end");
}

void CAS::CancleApplyCtrlRqst() { m_AsMgr.CancleApplyDesktopCtrlRqst(); }

void CAS::AdmissionControl(int aFlag) {
    // The flag is turned round on its way out: 0 sends 1, and any other value, such as 5, sends 0.
    // Unlike GrantCtrlRqst, this call names no node.
    m_AsMgrData.SendGrantCtrlCommand(static_cast<unsigned char>(aFlag == 0 ? 1 : 0),
                                     static_cast<unsigned int>(std::rand()), 0);
}

void CAS::GrantCtrlRqst(unsigned int aNodeId) {
    m_AsMgrData.SendGrantCtrlCommand(aNodeId, GRANT_CTRL_RQST,
                                     static_cast<unsigned int>(std::rand()), 0);
}

void CAS::GrantCtrlRsp(bool aAccept) { m_AsMgr.GrantCtrlRsp(aAccept); }

void CAS::AllowOthersComment(bool aAllow) {
    m_AsMgrData.SendCommentCommand(aAllow ? ALLOW_COMMENT : FORBID_COMMENT);
}

void CAS::SetShareParam(int aFirst, int aSecond) { m_AsMgr.SetShareParam(aFirst, aSecond); }
