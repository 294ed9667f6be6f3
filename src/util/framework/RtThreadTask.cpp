#include "util/framework/RtThreadTask.h"

#include "util/framework/RtTimerQueueOrderedList.h"
#include "util/h/RtDebug.h"

namespace {
// Timers are checked between batches, so neither a busy queue nor many timers starve the other.
const unsigned kMaxEventsPerPass = 5;
}  // namespace

CRtThreadTask::CRtThreadTask() : m_pTimerQueue(nullptr) {}

CRtThreadTask::~CRtThreadTask() { delete m_pTimerQueue; }

void CRtThreadTask::OnThreadInit() {
    if (!m_pTimerQueue) m_pTimerQueue = new CRtTimerQueueOrderedList(nullptr);
    CRtThreadTaskWithEventQueueOnly::OnThreadInit();
}

void CRtThreadTask::OnThreadRun() {
    RT_INFO_TRACE("CRtThreadTask::OnThreadRun, Begin.");
    RunLoop(m_pTimerQueue, kMaxEventsPerPass);
    RT_INFO_TRACE("CRtThreadTask::OnThreadRun, End.");
}

IRtTimerQueue* CRtThreadTask::GetTimerQueue() { return m_pTimerQueue; }
