/*
 * Runs an own share on a sharer thread that works with a screen-data manager. The manager lives as
 * long as this object, while the thread object exists only between BeginShare and EndShare, and a
 * null m_AsThread means that no share runs. The thread is given a pointer to the manager, so it
 * must be ended before the manager is deleted.
 */
#include "conference/AS/CAsBase.h"

#include <new>

#include "conference/AS/AsScreenDataMgr.h"
#include "conference/AS/AsThreadDestopShare.h"
#include "conference/AS/CASSharer.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtDebug.h"

CAsBase::CAsBase(CASSharer* aSharer, SHARE_MODE aMode)
    : m_pSink(aSharer), m_AsThread(nullptr), m_screenDataMgr(new AsScreenDataMgr(aMode)) {
    m_screenDataMgr->SetSourceData(aSharer ? aSharer->GetShareSink() : nullptr);
}

CAsBase::~CAsBase() {
    CAsBase::EndShare();
    delete m_screenDataMgr;
}

void CAsBase::BeginShare() {
    RT_INFO_TRACE_THIS("[AS]"
                       << "CAsBase::BeginShare");
    m_screenDataMgr->Initialize();
    m_AsThread = new (std::nothrow) AsThreadDestopShare;
    // Preset so that a failed allocation takes the same clean-up path as a failed thread creation.
    RtResult result = RT_ERROR_OUT_OF_MEMORY;
    if (m_AsThread) {
        // Set before Create, so the thread has its manager when it begins to run.
        m_AsThread->SetScreenDataMgr(m_screenDataMgr);
        m_AsThread->Start();
        CRtThreadManager* manager = CRtThreadManager::Instance();
        result = manager ? m_AsThread->Create(manager->GetAndIncreamUserType(),
                                              CRtThreadManager::TF_JOINABLE)
                         : RT_ERROR_NULL_POINTER;
    }
    if (RT_FAILED(result) || !m_AsThread) {
        RT_ERROR_TRACE_THIS("[AS]"
                            << "CAsDestopShare::BeginShare \t\t\tCreate thread  failed");
        delete m_AsThread;
        m_AsThread = nullptr;
    }
    RT_INFO_TRACE_THIS("[AS]"
                       << "CAsBase::BeginShare leave");
}

void CAsBase::PauseShare() {
    RT_ASSERTE_RETURN_VOID(NULL != m_AsThread);
    m_AsThread->Pause();
}

void CAsBase::ContinueShare() {
    if (m_AsThread) m_AsThread->Continue();
}

void CAsBase::EndShare() {
    // A second call finds no thread and returns, which lets the destructor call this after an
    // explicit end.
    if (!m_AsThread || !m_screenDataMgr) return;
    m_AsThread->End();
    delete m_AsThread;
    m_AsThread = nullptr;
}

void CAsBase::SetShareParam(int aFirst, int aSecond) {
    if (m_screenDataMgr) m_screenDataMgr->SetShareParam(aFirst, aSecond);
}
