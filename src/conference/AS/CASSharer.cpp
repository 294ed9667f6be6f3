/*
 * Keeps the state of the participant's own share and drives it through one runner, a CAsBase
 * object that the controller makes for the chosen mode. A start replaces the runner, and pause,
 * continue and stop then act on it as the state allows. Share parameters are stored until a start
 * hands them over. The runner is owned here and stays allocated after a stop, until the next start
 * or the destructor deletes it.
 */
#include "conference/AS/CASSharer.h"

#include "conference/AS/CAsBase.h"
#include "conference/AS/CAsController.h"
#include "conference/AS/CAsFlashDataJPGPdu.h"
#include "conference/AS/CAsMgrData.h"
#include "conference/AS/CAsNotifyPdu.h"
#include "util/h/RtDebug.h"

namespace {

constexpr unsigned int kNoProcess = 0xFFFFFFFFu;

}  // namespace

CASSharer::CASSharer(CAsMgrData* aData) : m_data(aData) {
    RT_INFO_TRACE_THIS("[AS]"
                       << "CASSharer::CASSharer");
}

CASSharer::~CASSharer() {
    m_pid = kNoProcess;
    m_pids.clear();
    delete m_runner;
}

void CASSharer::StartShareDeskTop(SHARE_MODE aMode) {
    m_mode = aMode;
    m_state = AS_SHARER_SHARING;
    delete m_runner;
    // Null until the controller delivers a new one, so if none comes, the other methods find no
    // runner instead of a deleted one.
    m_runner = nullptr;
    if (m_data) m_data->SendNotity(CAsNotifyPdu::NOTIFY_STARTED);
    CAsBase* as = nullptr;
    CAsController::Instance()->CreateAsInstance(aMode, as, this);
    RT_ASSERTE_RETURN_VOID(NULL != as);
    m_runner = as;
    // Handed over before the share begins; a SetShareParam call made during a share reaches a
    // runner at the next start.
    m_runner->SetShareParam(m_paramFirst, m_paramSecond);
    m_runner->BeginShare();
}

void CASSharer::PauseShareDeskTop() {
    // A second pause finds the state already changed and doesn't reach the runner again.
    if (!m_runner || m_state != AS_SHARER_SHARING) return;
    m_runner->PauseShare();
    m_state = AS_SHARER_PAUSED;
}

void CASSharer::ContinueShareDestop() {
    if (m_state == AS_SHARER_PAUSED && m_runner) m_runner->ContinueShare();
    m_state = AS_SHARER_SHARING;
}

void CASSharer::StopShareDeskTop() {
    m_state = AS_SHARER_STOPPED;
    if (!m_runner) return;
    if (m_data) m_data->SendNotity(CAsNotifyPdu::NOTIFY_STOPPED);
    m_runner->EndShare();
    m_controlled = false;
}

void CASSharer::SetShareParam(int aFirst, int aSecond) {
    m_paramFirst = aFirst;
    m_paramSecond = aSecond;
}

int CASSharer::SendShareDesktopData(void* aData, int aLength, SendDataType) {
    if (m_state == AS_SHARER_SHARING || !m_data || !aData || aLength <= 0) return 0;
    CRtString bytes;
    // The block is wrapped in a PDU first; if that fails, nothing is sent and 0 is returned, as
    // for empty input.
    if (!CAsFlashDataJPGPdu(static_cast<const unsigned char*>(aData),
                            static_cast<unsigned int>(aLength))
             .Encode(bytes))
        return 0;
    return m_data->SendDataToAsChannel(AS_DATA_FLAG_FRAME, static_cast<unsigned int>(bytes.size()),
                                       reinterpret_cast<unsigned char*>(&bytes[0]));
}

void CASSharer::InitializeASShare(int aFirst, int aSecond, int) {
    m_initFirst = aFirst;
    m_initSecond = aSecond;
}

void CASSharer::SetApplyControl(ASComponentState aState) {
    m_controlled = aState == AS_STATE_CONTROLLED;
}

void CASSharer::ResetProcessID(WndHandle_Type aKind) {
    RT_INFO_TRACE("CASSharer::ResetProcessID type:" << static_cast<int>(aKind));
    if (aKind == 0) {
        m_pid = kNoProcess;
    } else if (aKind == 1) {
        RT_INFO_TRACE("CASSharer::ResetProcessID m_pids.clear");
        m_pids.clear();
        RT_INFO_TRACE("CASSharer::ResetProcessID m_pids.clear end");
    }
    RT_INFO_TRACE("CASSharer::ResetProcessID end");
}

void CASSharer::SetProcessID(WndHandle_Type aKind, unsigned int* aIds, int aCount) {
    RT_INFO_TRACE("CASSharer::SetProcessID type:" << static_cast<int>(aKind) << " pids:"
                                                  << (const void*)aIds << " pidNum:" << aCount);
    // Clearing the same kind first makes the new ids replace the old ones, and a null list simply
    // clears. With ids 7 and 9, kind 0 keeps just 7 in m_pid, while kind 1 puts both in m_pids;
    // another kind changes neither.
    ResetProcessID(aKind);
    if (!aIds) return;
    if (aKind == 0) {
        if (aCount > 0) m_pid = aIds[0];
    } else if (aKind == 1) {
        for (int i = 0; i < aCount; ++i) {
            RT_INFO_TRACE("CASSharer::SetProcessID push_back pids:" << aIds[i]);
            m_pids.push_back(aIds[i]);
            RT_INFO_TRACE("CASSharer::SetProcessID push_back end");
        }
    }
    RT_INFO_TRACE("CASSharer::SetProcessID end");
}
