/*
 * Collects packets into whole H.264 frames and queues them for a decoding thread that is started
 * by the browsing notice and joined on the stopped one. Received data is sorted by PDU type: a
 * stream header empties the queue and sets up the codec, frame packets are appended until the last
 * one arrives, and a grant PDU goes to the sink. Control requests and input actions travel the
 * other way, through the data layer to the remembered peer. The reassembly counters are shared by
 * all instances, while the frame buffer belongs to one.
 */
#include "conference/AS/CASBrowser.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "conference/AS/AsBrowserThread.h"
#include "conference/AS/CAsActionPdu.h"
#include "conference/AS/CAsFlashData264Pdu.h"
#include "conference/AS/CAsFlashDataJPGPdu.h"
#include "conference/AS/CAsFlashHead264Pdu.h"
#include "conference/AS/CAsGrantCtrlPdu.h"
#include "conference/AS/CAsMgrData.h"
#include "conference/AS/CRtCodecQueue.h"
#include "conference/AS/CRtH264Codec.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtDebug.h"

using Guard = CRtMutexGuardT<CRtMutexThread>;

namespace {

// The reassembly state is one for the whole library: frames go to one codec queue.
struct FrameAssembly {
    // Both numbers start at 0xFFFFFFFF rather than 0, so that a stream whose first frame is number
    // 0 is seen as new and as not yet queued.
    unsigned int dwCurrentFrameNum = 0xFFFFFFFFu;
    unsigned int dwLastFrameNum = 0xFFFFFFFFu;
    unsigned int dwTotalDataLen = 0;
    // The current frame broke a bound; its later packets are skipped.
    bool dropped = false;
};

// Built on first use and kept until the program ends, so a later viewer goes on with the numbers
// the one before it left.
FrameAssembly& Assembly() {
    static FrameAssembly assembly;
    return assembly;
}

// Goes into the queue as raw bytes beside its frame, so whoever reads the queue must use the same
// layout: two ints, with the key frame mark second.
struct FrameInfo {
    int m_reserved;
    int m_keyFrame;
};

unsigned int RandomRequestId() { return static_cast<unsigned int>(std::rand()); }

}  // namespace

void CASBrowser::ResetFrameAssemblyForTest() { Assembly() = FrameAssembly(); }

CASBrowser::CASBrowser() {}

CASBrowser::~CASBrowser() {
    RT_INFO_TRACE_THIS("CASBrowser::~CASBrowser join");
    BrowserFree();
    // Frees a frame whose last packet hasn't come; the pointer is null when none is being
    // collected, which delete[] accepts.
    delete[] m_frameBuffer;
}

void CASBrowser::SetH323UserInside(bool aInside) {
    m_h323UserInside = aInside;
    // A live thread gets the new value at once; without one, the stored value is handed over in
    // BrowserRun.
    if (m_h264DecodeThread) m_h264DecodeThread->SetH323UserInside(aInside);
}

void CASBrowser::SetHardDecodeSuport(bool aHard) {
    m_hardDecode = aHard;
    if (m_h264DecodeThread) m_h264DecodeThread->SetHardDecode(aHard);
}

void CASBrowser::OnNotifyBrowserState(ASComponentState aState) {
    // Stored before the sink is checked, so the control requests, which test this state, follow it
    // even while no sink is set.
    m_BrowserState = aState;
    if (!m_BrowserSink) {
        RT_ERROR_TRACE_THIS("CASBrowser::OnNotifyBrowserState m_BrowserSink is NULL");
        return;
    }
    if (aState == AS_BROWSER_STOPPED) {
        StopDesktopShareBrowser();
    } else if (aState == AS_BROWSER_BROWSING) {
        RT_ERROR_TRACE_THIS("CASBrowser::OnNotifyBrowserState OnStartDeskTop_Browser");
        // The sink is told before the thread exists, so it hears of the start ahead of the first
        // picture.
        m_BrowserSink->OnStartDeskTop_Browser();
        BrowserRun();
    }
}

void CASBrowser::StopDesktopShareBrowser() {
    if (!m_BrowserSink) return;
    // The sink hears of the stop first; a decode turn in progress may still finish until
    // BrowserFree has joined the thread.
    m_BrowserSink->OnStopDeskTop_Browser();
    BrowserFree();
}

void CASBrowser::BrowserRun() {
    RT_INFO_TRACE_THIS("CASBrowser::BrowserRun enter");
    // A repeated browsing notice keeps the thread that is already there.
    if (m_h264DecodeThread) return;
    m_h264DecodeThread = new (std::nothrow) AsBrowserThread;
    // Stands if the allocation gives null, so that case and a failed Create end in the same branch
    // below, where deleting a null pointer does nothing.
    RtResult result = RT_ERROR_OUT_OF_MEMORY;
    if (m_h264DecodeThread) {
        // All settings go in before Create, because the new thread may start to read them before
        // Create has returned.
        m_h264DecodeThread->SetH323UserInside(m_h323UserInside);
        m_h264DecodeThread->SetHardDecode(m_hardDecode);
        m_h264DecodeThread->SetBrowserSink(m_BrowserSink);
        m_h264DecodeThread->SetExitThreadFlag(1);
        CRtThreadManager* manager = CRtThreadManager::Instance();
        // The thread must be joinable, since BrowserFree joins it before deleting it.
        result = manager ? m_h264DecodeThread->Create(manager->GetAndIncreamUserType(),
                                                      CRtThreadManager::TF_JOINABLE)
                         : RT_ERROR_NULL_POINTER;
    }
    if (RT_FAILED(result)) {
        RT_ERROR_TRACE_THIS("CAsDestopShare::BrowserRun Create thread  failed");
        delete m_h264DecodeThread;
        // Back to null, so frame packets are skipped and the next browsing notice can try again.
        m_h264DecodeThread = nullptr;
    }
}

void CASBrowser::BrowserFree() {
    RT_INFO_TRACE_THIS("CASBrowser::BrowserRree enter");
    // Normal after an earlier stop: the destructor calls this again and finds nothing left to
    // free.
    if (!m_h264DecodeThread) {
        RT_WARNING_TRACE_THIS("CASBrowser::BrowserRree m_h264DecodeThread is NULL?");
        return;
    }
    RT_INFO_TRACE_THIS("CASBrowser::BrowserFree() stop thread");
    m_h264DecodeThread->SetExitThreadFlag(0);
    m_h264DecodeThread->Stop();
    // The delete must wait for the join, or the thread could still be using its own members when
    // they go.
    m_h264DecodeThread->Join();
    delete m_h264DecodeThread;
    m_h264DecodeThread = nullptr;
}

// Leaves dwCurrentFrameNum as it is, so later packets of the same frame still match it and meet
// the dropped mark; a packet with another number clears the mark.
void CASBrowser::DropFrame() {
    FrameAssembly& assembly = Assembly();
    assembly.dwTotalDataLen = 0;
    assembly.dropped = true;
    delete[] m_frameBuffer;
    m_frameBuffer = nullptr;
}

void CASBrowser::OnFramePacket(unsigned char* aData, unsigned int aLength, unsigned int aDataFlag) {
    // Without a running thread nobody would empty the queue, so packets are skipped until its loop
    // is up.
    if (!m_h264DecodeThread || !m_h264DecodeThread->IsRun()) return;
    CAsFlashData264Pdu pdu;
    if (!pdu.Decode(aData, aLength)) {
        RT_ERROR_TRACE_THIS("CASBrowser::OnScreenDataRecv CAsFlashData264Pdu Decode Failed");
        return;
    }
    FrameAssembly& assembly = Assembly();
    // Another number means a new frame: what was collected of the one before is forgotten, so a
    // frame that lost its last packet isn't queued. A buffer already allocated is kept and written
    // over from the start.
    if (pdu.GetFrameNumber() != assembly.dwCurrentFrameNum) {
        assembly.dwTotalDataLen = 0;
        assembly.dwCurrentFrameNum = pdu.GetFrameNumber();
        assembly.dropped = false;
    }
    if (assembly.dropped) return;
    // The declared length is the peer's word: it must fit both the bytes received and the
    // frame buffer, or the frame is dropped.
    const unsigned int payload = pdu.GetPayloadLength();
    // The room left is found by subtraction, since adding the two lengths could wrap. The total
    // stays within kFrameCapacity because of this very test, so the difference can't go below
    // zero. With 1048000 bytes collected, 576 are left: a payload of 576 fits, and one of 577
    // drops the frame.
    if (payload > pdu.GetAvailableLength() || payload > kFrameCapacity - assembly.dwTotalDataLen) {
        RT_WARNING_TRACE_THIS("[AS]"
                              << "CASBrowser::OnScreenDataRecv frame " << pdu.GetFrameNumber()
                              << " dropped, packet length " << payload << " of "
                              << pdu.GetAvailableLength() << " at " << assembly.dwTotalDataLen);
        DropFrame();
        return;
    }
    // Taken at full capacity once per frame, so appending a packet never has to move what is
    // already there.
    if (!m_frameBuffer) m_frameBuffer = new (std::nothrow) unsigned char[kFrameCapacity];
    if (!m_frameBuffer) return;
    // An empty packet copies nothing but still goes on to the test below, so it can complete its
    // frame.
    if (payload > 0)
        std::memcpy(m_frameBuffer + assembly.dwTotalDataLen, pdu.GetPayload(), payload);
    assembly.dwTotalDataLen += payload;
    // Packets are joined in the order they arrive; the index serves to spot the last one. Of 3
    // packets, 0 and 1 return here and 2 goes on. The signed casts make a count of 0 give -1, so
    // such a packet ends its frame instead of being compared with a huge unsigned number.
    if (static_cast<int>(pdu.GetPacketIndex()) < static_cast<int>(pdu.GetPacketCount()) - 1) return;
    // The frame queued last has come again: it was collected a second time from offset 0 and is
    // thrown away here, so it isn't decoded twice.
    if (pdu.GetFrameNumber() == assembly.dwLastFrameNum) {
        assembly.dwTotalDataLen = 0;
        return;
    }
    assembly.dwLastFrameNum = pdu.GetFrameNumber();
    FrameInfo info = {0, aDataFlag == AS_DATA_FLAG_KEY_FRAME ? 1 : 0};
    CRtCodecQueue* queue = CRtCodecQueue::GetInstance();
    // A key frame decodes without the frames before it, so those still waiting are discarded and a
    // viewer that has fallen behind catches up.
    if (queue->GetNodeNum() > 0 && info.m_keyFrame) queue->Reset();
    // Write must be done with the buffer when it returns, because it is deleted just below.
    queue->Write(m_frameBuffer, static_cast<int>(assembly.dwTotalDataLen), &info, sizeof(info));
    assembly.dwTotalDataLen = 0;
    delete[] m_frameBuffer;
    m_frameBuffer = nullptr;
}

void CASBrowser::OnStreamHeader(unsigned char* aData, unsigned int aLength) {
    CAsFlashHead264Pdu pdu;
    if (!pdu.Decode(aData, aLength)) return;
    // Emptied before the codec changes, so frames waiting from the old stream aren't decoded with
    // the new setup.
    CRtCodecQueue::GetInstance()->Reset();
    // Shared by both branches below, so the call is the same with the turn mutex held and without
    // it.
    auto initialize = [&pdu] {
        return CRtH264Codec::GetInstance()->Initialize(0, pdu.GetSecond(), pdu.GetThird(), 0,
                                                       pdu.GetWidth(), pdu.GetHeight());
    };
    int result = 0;
    if (m_h264DecodeThread) {
        // The decoding thread may be handing the sink a picture in the codec's buffer, which
        // the new size replaces: wait for that turn to end.
        Guard turn(m_h264DecodeThread->TurnMutex());
        result = initialize();
    } else {
        result = initialize();
    }
    // Reached after the guard's block has ended, so the sink isn't called under the turn mutex,
    // and a failed setup isn't announced.
    if (result == 0 && m_BrowserSink)
        m_BrowserSink->OnInitialize_Browser(pdu.GetWidth(), pdu.GetHeight());
}

void CASBrowser::OnScreenDataRecv(unsigned char* aData, unsigned int aLength,
                                  unsigned int aDataFlag) {
    switch (CAsPduBase::TestType(aData, aLength)) {
        case CAsPduBase::AS_PDU_FLASH_DATA_264:
            OnFramePacket(aData, aLength, aDataFlag);
            break;
        case CAsPduBase::AS_PDU_FLASH_HEAD_264:
            OnStreamHeader(aData, aLength);
            break;
        case CAsPduBase::AS_PDU_GRANT_CTRL: {
            CAsGrantCtrlPdu pdu;
            if (!pdu.Decode(aData, aLength)) break;
            RT_ASSERTE_RETURN_VOID(NULL != m_BrowserSink);
            m_BrowserSink->OnAdmissionControl(static_cast<int>(pdu.GetValue()));
            break;
        }
        case CAsPduBase::AS_PDU_FLASH_DATA_JPG: {
            CAsFlashDataJPGPdu pdu;
            pdu.Decode(aData, aLength);
            break;
        }
        default:
            break;
    }
}

bool CASBrowser::ApplyDeskTopControl() {
    RT_INFO_TRACE_THIS("CASBrowser::ApplyDeskTopControl m_BrowserState:"
                       << m_BrowserState << " m_SourceData:" << (const void*)m_SourceData);
    if (m_BrowserState != AS_BROWSER_BROWSING || !m_SourceData) {
        RT_INFO_TRACE_THIS("CASBrowser::ApplyDeskTopControl fail");
        return false;
    }
    RT_INFO_TRACE_THIS("CASBrowser::ApplyDeskTopControl m_DestUserID:" << m_DestUserID);
    m_SourceData->SendControlCommand(m_DestUserID, APPLY_CTRL, RandomRequestId(), 0);
    RT_INFO_TRACE_THIS("CASBrowser::ApplyDeskTopControl end");
    return true;
}

bool CASBrowser::ApplyDeskTopControlRsp(const CBrenSID& aRequester, bool aGrant) {
    RT_ASSERTE_RETURN(NULL != m_SourceData, false);
    // A grant makes the requester the peer that this answer and the later control messages and
    // actions are sent to.
    if (aGrant) m_DestUserID = aRequester;
    m_SourceData->SendControlCommand(m_DestUserID, APPLY_CTRL_RSP, RandomRequestId(),
                                     aGrant ? 1 : 0);
    return true;
}

void CASBrowser::GrantCtrlRsp(bool aAccept) {
    RT_ASSERTE_RETURN_VOID(NULL != m_SourceData);
    m_SourceData->SendControlCommand(m_DestUserID, GRANT_CTRL_RSP, RandomRequestId(),
                                     aAccept ? 1 : 0);
}

void CASBrowser::CancleApplyDesktopCtrlRqst() {
    RT_ASSERTE_RETURN_VOID(NULL != m_SourceData);
    if (m_BrowserState != AS_BROWSER_BROWSING) return;
    m_SourceData->SendControlCommand(m_DestUserID, CANCEL_CTRL, RandomRequestId(), 0);
}

int CASBrowser::SendMouseKeyb(const CRtString& aActions) {
    // Outside browsing the actions are dropped and 0 is returned, the same as after a send, so the
    // caller sees no error.
    if (m_BrowserState != AS_BROWSER_BROWSING) return 0;
    RT_ASSERTE_RETURN(NULL != m_SourceData, RT_ERROR_FAILURE);
    m_SourceData->SendMouseKeyb(m_DestUserID, aActions);
    return 0;
}

void CASBrowser::OnApplyDeskTopControl(bool aGranted) {
    RT_ASSERTE_RETURN_VOID(NULL != m_BrowserSink);
    m_BrowserSink->OnApplyDeskTopControl(aGranted);
}

void CASBrowser::OnApplyDeskTopControlRqst(unsigned int aRequester) {
    RT_ASSERTE_RETURN_VOID(NULL != m_BrowserSink);
    m_BrowserSink->OnApplyDeskTopControlRqst(aRequester);
}

void CASBrowser::PushKeybMouseData2UI(const CAsActionPdu& aPdu) {
    RT_ASSERTE_RETURN_VOID(NULL != m_BrowserSink);
    const CRtString& actions = aPdu.GetActions();
    // Whole records are handed over one by one; a tail shorter than kActionLength is left out, and
    // an empty string makes no call.
    for (size_t at = 0; at + CAsActionPdu::kActionLength <= actions.size();
         at += CAsActionPdu::kActionLength) {
        // The sink takes a mutable record that it may not keep: hand it a copy.
        _tagActionNode node;
        // The loop checks for kActionLength bytes but the copy takes the size of m_bytes, so the
        // record must not be larger than that length.
        std::memcpy(node.m_bytes, actions.data() + at, sizeof(node.m_bytes));
        m_BrowserSink->PushKeybMouseData2UI(&node);
    }
}

void CASBrowser::OnApplyDeskTopGrantCtrlRqst() {
    RT_ASSERTE_RETURN_VOID(NULL != m_BrowserSink);
    m_BrowserSink->OnApplyDeskTopGrantCtrlRqst();
}

void CASBrowser::OnCancleAppleDesktopCtrlRqst() {
    RT_ASSERTE_RETURN_VOID(NULL != m_BrowserSink);
    m_BrowserSink->OnCancleApplyDeskTopCtrlRqst();
}

void CASBrowser::OnApplyCancleCtrl() {
    RT_INFO_TRACE_THIS("CASBrowser::OnApplyCancleCtrl");
    // A missing sink is passed over quietly here, where the control notices above assert.
    if (!m_BrowserSink) return;
    m_BrowserSink->OnApplyCancleCtrl();
    RT_INFO_TRACE_THIS("CASBrowser::OnApplyCancleCtrl end");
}

void CASBrowser::OnAsSharefailure(int aCode) {
    RT_INFO_TRACE_THIS("CASBrowser::OnAsSharefailure error:" << aCode);
    if (!m_BrowserSink) return;
    m_BrowserSink->OnAsSharefailure(aCode);
    RT_INFO_TRACE_THIS("CASBrowser::OnAsSharefailure end");
}
