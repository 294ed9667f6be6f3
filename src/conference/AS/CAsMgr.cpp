/*
 * Coordinates the participant's own share, the viewing of another's share and remote control.
 * Local calls go to the sharer or the browser, while received packets enter at OnReceiveData and
 * are dispatched by type. m_CurState is one state for both roles, so sharing and browsing replace
 * each other in it, and it decides whether screen data and control actions pass. A share starts in
 * two steps, first the request and then the conference's answer. Control is free while m_bCtrled
 * is 1 and held while it is 0, with the holder in m_MasterID.
 */
#include "conference/AS/CAsMgr.h"

#include "conference/AS/CASBrowser.h"
#include "conference/AS/CASSharer.h"
#include "conference/AS/CAsActionPdu.h"
#include "conference/AS/CAsCommentPdu.h"
#include "conference/AS/CAsControlPdu.h"
#include "conference/AS/CAsMgrData.h"
#include "conference/AS/CAsNotifyPdu.h"
#include "conference/AS/CAsShareInfoPdu.h"
#include "util/h/RtDebug.h"

CAsMgr::CAsMgr() : m_Sharer(new CASSharer(nullptr)), m_Browser(new CASBrowser) {
    m_Browser->SetHardDecodeSuport(m_bHardDecode);
    m_bCtrled = 1;
}

CAsMgr::~CAsMgr() {
    // Both parts drop the data source before they are deleted; the data object itself is not freed
    // here.
    if (m_pAsMgrData) {
        m_Sharer->SetDataSource(nullptr);
        m_Browser->SetDataSource(nullptr);
    }
    delete m_Browser;
    delete m_Sharer;
    m_bCtrled = 1;
}

void CAsMgr::SetDataSource(CAsMgrData* aData) {
    m_pAsMgrData = aData;
    if (aData) aData->SetSink(this);
    m_Sharer->SetDataSource(aData);
    m_Browser->SetDataSource(aData);
}

void CAsMgr::SetASSink(IASSink* aSink) {
    m_ASSink = aSink;
    m_Browser->SetBrowseSink(aSink);
    m_Sharer->SetShareSink(aSink);
}

void CAsMgr::SetUserInfo(const CBrenRosterInfo& aInfo) {
    // Without a data source the information is dropped, not kept for a later one.
    if (m_pAsMgrData) m_pAsMgrData->SetUserInfo(aInfo);
}

void CAsMgr::SetH323UserInside(bool aInside) {
    m_bH323UserInside = aInside;
    m_Sharer->SetH323UserInside(aInside);
    m_Browser->SetH323UserInside(aInside);
}

void CAsMgr::SetHardDecodeSuport(bool aHard) {
    m_bHardDecode = aHard;
    m_Browser->SetHardDecodeSuport(aHard);
}

void CAsMgr::SetShareParam(int aFirst, int aSecond) { m_Sharer->SetShareParam(aFirst, aSecond); }

void CAsMgr::SetProcessID(WndHandle_Type aType, unsigned int* aPids, int aCount) {
    RT_INFO_TRACE("CAsMgr::SetProcessID pids:" << (const void*)aPids << " pidNum:" << aCount);
    m_Sharer->SetProcessID(aType, aPids, aCount);
    RT_INFO_TRACE("CAsMgr::SetProcessID end");
}

void CAsMgr::SetAsMode(SHARE_MODE aMode) {
    RT_INFO_TRACE_THIS("[AS]"
                       << "CAsMgr::SetAsMode " << static_cast<int>(aMode));
    // Stored for the grant in ProcShareInfo; a later StartShareDeskTop replaces it with its own
    // mode.
    m_ShareMode = aMode;
}

// Asks the conference for the share and returns without starting the sharer. The mode is kept
// because ProcShareInfo needs it when the answer arrives; m_CurState is not touched here.
void CAsMgr::StartShareDeskTop(SHARE_MODE aMode) {
    m_ShareMode = aMode;
    if (m_pAsMgrData) m_pAsMgrData->SendShareInfo(CAsShareInfoPdu::REQUEST_START);
}

// Leaving the sharing state makes SendShareDesktopData return 0 and ProcActions drop remote input
// until the share continues.
void CAsMgr::PauseShareDeskTop() {
    m_CurState = AS_SHARER_PAUSED;
    m_Sharer->PauseShareDeskTop();
}

void CAsMgr::ContinueDesktopShare() {
    m_CurState = AS_SHARER_SHARING;
    m_Sharer->ContinueShareDestop();
}

void CAsMgr::ClearController() {
    ResetMasterID();
    m_bCtrled = 1;
}

// Ending a share also ends remote control of it, so a former controller's actions are refused in a
// later share.
void CAsMgr::StopShareDeskTop() {
    m_CurState = AS_STATE_IDLE;
    m_Sharer->StopShareDeskTop();
    if (m_bCtrled == 0) {
        m_bCtrled = 1;
        ResetMasterID();
    }
}

void CAsMgr::InitializeASShare(int aFirst, int aSecond, int aThird) {
    m_CurState = AS_SHARER_INITIALIZED;
    m_Sharer->InitializeASShare(aFirst, aSecond, aThird);
}

void CAsMgr::SetApplyControl(ASComponentState aState) {
    m_CurState = aState;
    m_Sharer->SetApplyControl(aState);
}

void CAsMgr::EndControl() {
    m_CurState = AS_STATE_IDLE;
    m_Sharer->EndControl();
}

int CAsMgr::SendShareDesktopData(void* aData, int aLength, SendDataType aType) {
    if (m_CurState != AS_SHARER_SHARING) return 0;
    return m_Sharer->SendShareDesktopData(aData, aLength, aType);
}

int CAsMgr::SendBrowseDesktopData(void* aData, int aLength, SendDataType aType) {
    return m_Browser->SendBrowseDesktopData(aData, aLength, aType);
}

bool CAsMgr::ApplyDeskTopControl() {
    const bool result = m_Browser->ApplyDeskTopControl();
    RT_INFO_TRACE(" CAsMgr::ApplyDeskTopContro end res:" << result);
    return result;
}

int CAsMgr::SendMouseKeyb(const CRtString& aActions) { return m_Browser->SendMouseKeyb(aActions); }

void CAsMgr::GrantCtrlRsp(bool aAccept) { m_Browser->GrantCtrlRsp(aAccept); }

void CAsMgr::CancleApplyDesktopCtrlRqst() { m_Browser->CancleApplyDesktopCtrlRqst(); }

// Answers a control request. The node is looked up among the requesters that ProcControl recorded,
// and an accept holds only while control is free. For example, accepting node 7 sets m_bCtrled to
// 0; accepting node 9 after that becomes a refusal, and node 7 stays the controller.
bool CAsMgr::ApplyDeskTopControlRsp(unsigned int aNodeId, bool aResult) {
    RT_INFO_TRACE("CAsMgr::ApplyDeskTopControlRsp result:" << aResult << " nDestId:" << aNodeId
                                                           << " m_bCtrled:" << m_bCtrled);
    CBrenSID target;
    for (const CBrenSID& requester : m_ApplyCtrlList) {
        if (requester.GetBuffer() == aNodeId) {
            target = requester;
            break;
        }
    }
    if (aResult && m_bCtrled == 1) {
        m_bCtrled = 0;
        SetMasterID(target);
    } else if (aResult) {
        aResult = false;
    }
    // Remembered so that OnSharerLeaveConf can release control when this participant leaves.
    if (aResult) m_RemoteCtrlID.SetId(target.GetBuffer());
    const bool result = m_Browser->ApplyDeskTopControlRsp(target, aResult);
    RT_INFO_TRACE("CAsMgr::ApplyDeskTopControlRsp res:" << result);
    return result;
}

bool CAsMgr::IsController(const CBrenSID& aSrcID) const {
    // The flag is tested as well because m_MasterID names a controller only while control is held.
    return m_bCtrled == 0 && aSrcID.GetBuffer() == m_MasterID.GetBuffer();
}

void CAsMgr::OnReceiveData(const CBrenSID& aSrcID, const CBrenSID&, DATA_Priority,
                           unsigned int aDataFlag, unsigned int aLength, unsigned char* aData) {
    switch (CAsPduBase::TestType(aData, aLength)) {
        case CAsPduBase::AS_PDU_SHARE_INFO:
            ProcShareInfo(aSrcID, aLength, aData);
            break;
        case CAsPduBase::AS_PDU_ACTION:
            ProcActions(aSrcID, aLength, aData);
            break;
        // Known types that need no action; listing them keeps them from the warning below.
        case 105:
        case 115:
            break;
        case CAsPduBase::AS_PDU_COMMENT: {
            CAsCommentPdu pdu;
            pdu.Decode(aData, aLength);
            break;
        }
        case CAsPduBase::AS_PDU_CONTROL:
            ProcControl(aSrcID, aLength, aData);
            break;
        case CAsPduBase::AS_PDU_NOTIFY:
            RT_INFO_TRACE("[AS]"
                          << "m_Browser->OnScreenDataRecv(lpData,length,dataFlag PDU_AS_NOTIFY");
            ProcNotifyData(aSrcID, aLength, aData);
            break;
        case CAsPduBase::AS_PDU_FLASH_DATA_264:
        case CAsPduBase::AS_PDU_FLASH_HEAD_264:
        case CAsPduBase::AS_PDU_GRANT_CTRL:
        case CAsPduBase::AS_PDU_FLASH_DATA_JPG:
            m_Browser->OnScreenDataRecv(aData, aLength, aDataFlag);
            break;
        default:
            RT_WARNING_TRACE("[AS]"
                             << "AS/CAsMgrData::OnReceiveData() Unkown Data Type");
    }
}

// Handles the conference's answer to StartShareDeskTop. Other request values are ignored without a
// trace, and an answer counts only when its source has the node ID of the session.
void CAsMgr::ProcShareInfo(const CBrenSID& aSrcID, unsigned int aLength, unsigned char* aData) {
    CAsShareInfoPdu pdu;
    if (!pdu.Decode(aData, aLength)) return;
    const unsigned char request = pdu.GetRequest();
    if (request != CAsShareInfoPdu::ANSWER_GRANTED && request != CAsShareInfoPdu::ANSWER_REFUSED)
        return;
    // Only the conference answers a share request; a participant cannot start anyone's share.
    if (!m_pAsMgrData || aSrcID.GetNodeId().GetBuffer() !=
                             m_pAsMgrData->GetSessionNodeID().GetNodeId().GetBuffer()) {
        RT_WARNING_TRACE_THIS("[AS]"
                              << "CAsMgr::ProcShareInfo answer from " << aSrcID
                              << " who is not the session's node, dropped");
        return;
    }
    if (request == CAsShareInfoPdu::ANSWER_GRANTED) {
        // The state comes first because SendShareDesktopData sends nothing in any other state. The
        // channels are told of the share before the sharer starts it, and m_pAsMgrData is known to
        // be non-null from the check above.
        m_CurState = AS_SHARER_SHARING;
        m_pAsMgrData->SendNotifyToAllChannel(CAsNotifyPdu::NOTIFY_STARTED,
                                             static_cast<unsigned char>(m_ShareMode));
        m_Sharer->StartShareDeskTop(m_ShareMode);
    } else {
        // Failure code 1 stands for a refused share; OnSharerLeaveConf uses 2 and 3 for
        // participants who left.
        m_CurState = AS_STATE_IDLE;
        m_Browser->OnAsSharefailure(1);
    }
}

void CAsMgr::ProcActions(const CBrenSID& aSrcID, unsigned int aLength, unsigned char* aData) {
    if (m_CurState != AS_SHARER_SHARING) return;
    // Only the participant granted control may drive the shared desktop.
    if (!IsController(aSrcID)) {
        RT_WARNING_TRACE_THIS("[AS]"
                              << "CAsMgr::ProcActions actions from " << aSrcID
                              << " who holds no control, dropped");
        return;
    }
    CAsActionPdu pdu;
    if (!pdu.Decode(aData, aLength)) return;
    m_Browser->PushKeybMouseData2UI(pdu);
}

void CAsMgr::ProcControl(const CBrenSID& aSrcID, unsigned int aLength, unsigned char* aData) {
    CAsControlPdu pdu;
    if (!pdu.Decode(aData, aLength)) return;
    CBrenSID source(aSrcID.GetBuffer());
    source.SetVirtualIP(aSrcID.GetVirtualIP());
    // Set before the command runs, because some handlers below call the browser without naming the
    // sender.
    m_Browser->SetDstUsrID(source);
    // Each sender is listed once, whatever its command, so that ApplyDeskTopControlRsp can later
    // turn a node ID back into a full identifier.
    bool listed = false;
    for (const CBrenSID& requester : m_ApplyCtrlList) listed = listed || requester == source;
    if (!listed) m_ApplyCtrlList.push_back(source);
    ProcCommandData(source, pdu.GetCommand(), pdu.GetParameter());
}

void CAsMgr::ProcCommandData(const CBrenSID& aSrcID, unsigned char aCommand,
                             unsigned int aParameter) {
    switch (aCommand) {
        case GRANT_CTRL_RQST:
            m_Browser->OnApplyDeskTopGrantCtrlRqst();
            break;
        case APPLY_CTRL:
            // While control is held, a further request is refused at once and the browser's
            // request handler is not called.
            if (m_bCtrled == 1)
                m_Browser->OnApplyDeskTopControlRqst(aSrcID.GetBuffer());
            else
                ApplyDeskTopControlRsp(0, false);
            break;
        case APPLY_CTRL_RSP:
            // A parameter of 1 means accepted; any other value is a refusal.
            m_Browser->OnApplyDeskTopControl(aParameter == 1);
            break;
        case APPLY_CTRL_CANCEL:
        case CANCEL_CTRL:
            // While someone controls the share, only that controller may end it.
            if (m_bCtrled == 0 && !IsController(aSrcID)) {
                RT_WARNING_TRACE_THIS("[AS]"
                                      << "CAsMgr::ProcCommandData cancel "
                                      << static_cast<int>(aCommand) << " from " << aSrcID
                                      << " who holds no control, dropped");
                break;
            }
            // Reached when control is free, so a waiting requester can withdraw, or when the
            // sender is the controller. Control is cleared in the second case; with m_bCtrled at 1
            // there is nothing to clear.
            if (aCommand == APPLY_CTRL_CANCEL) {
                m_Browser->OnCancleAppleDesktopCtrlRqst();
                if (m_bCtrled == 0) {
                    RT_INFO_TRACE_THIS("[AS]"
                                       << "CAsMgr::ProcCommandData APPLY_CTRL_CANCEL");
                    ClearController();
                }
            } else {
                RT_INFO_TRACE_THIS("[AS]"
                                   << "CAsMgr::ProcCommandData CANCEL_CTRL ");
                m_Browser->OnApplyCancleCtrl();
                RT_INFO_TRACE_THIS("[AS]"
                                   << "CAsMgr::ProcCommandData CANCEL_CTRL  end");
                if (m_bCtrled == 0) {
                    // Forgetting the controller keeps a later departure of that participant from
                    // being reported as failure 3 in OnSharerLeaveConf.
                    m_RemoteCtrlID = CBrenSID();
                    ClearController();
                }
            }
            break;
        default:
            break;
    }
}

// Follows another participant's share. A start joins the sharing channel and moves to browsing;
// any other notify type counts as the end and leaves the channel only while browsing.
void CAsMgr::ProcNotifyData(const CBrenSID& aSrcID, unsigned int aLength, unsigned char* aData) {
    CAsNotifyPdu pdu;
    if (!pdu.Decode(aData, aLength)) return;
    RT_INFO_TRACE_THIS("[AS]"
                       << "CAsMgrData::ProcNotifyData TYPE = "
                       << static_cast<int>(pdu.GetNotifyType()) << "CurState = " << m_CurState
                       << " SrcID = " << aSrcID);
    m_Browser->SetDstUsrID(aSrcID);
    if (pdu.GetNotifyType() == CAsNotifyPdu::NOTIFY_STARTED) {
        // A repeated start is ignored, so the channel is not joined twice and m_RemoteShareID
        // keeps the first sharer.
        if (m_CurState == AS_BROWSER_BROWSING) return;
        m_RemoteShareID = aSrcID;
        if (m_pAsMgrData) m_pAsMgrData->SendJoinChannelRequest(1);
        RT_INFO_TRACE_THIS("[AS]"
                           << "CAsMgr::ProcessNotifyData Join to The As Channel");
        m_Browser->OnNotifyBrowserState(AS_BROWSER_BROWSING);
        m_CurState = AS_BROWSER_BROWSING;
    } else if (m_CurState == AS_BROWSER_BROWSING) {
        if (m_pAsMgrData) m_pAsMgrData->SendJoinChannelRequest(0);
        RT_INFO_TRACE("CAsMgr::ProcessNotifyData Leave to The As Channel");
        // Cleared so that the sharer's later departure is not taken for the loss of a running
        // share.
        m_RemoteShareID = CBrenSID();
        m_Browser->OnNotifyBrowserState(AS_BROWSER_STOPPED);
        m_CurState = AS_BROWSER_STOPPED;
    }
}

// Handles a participant leaving the conference in one of two roles: the sharer being watched,
// where browsing stops with failure 2, or the controller of the own share, where control is
// released with failure 3. Other nodes change nothing. The sharer role is tested first and
// excludes the other.
void CAsMgr::OnSharerLeaveConf(unsigned int aNodeId) {
    RT_INFO_TRACE("[AS]"
                  << "CAsMgr::OnSharerLeaveConf :" << aNodeId << " m_RemoteShareID:"
                  << m_RemoteShareID << " m_RemoteCtrlID:" << m_RemoteCtrlID);
    if (aNodeId == m_RemoteShareID.GetBuffer()) {
        m_Browser->OnAsSharefailure(2);
        m_Browser->OnNotifyBrowserState(AS_BROWSER_STOPPED);
        m_CurState = AS_BROWSER_STOPPED;
    } else if (aNodeId == m_RemoteCtrlID.GetBuffer()) {
        RT_INFO_TRACE_THIS("[AS]"
                           << "CAsMgr::OnSharerLeaveConf CANCEL_CTRL  ");
        m_Browser->OnApplyCancleCtrl();
        if (m_bCtrled == 0) {
            m_RemoteCtrlID = CBrenSID();
            ClearController();
        }
        m_Browser->OnAsSharefailure(3);
    }
}
