/*
 * Makes the conference-list thread once, through the thread manager, and hands out the same object
 * afterwards.
 */
#include "conference/ConfApi/ConfThread.h"

#include "util/framework/RtThreadManager.h"
#include "util/h/RtDebug.h"

ConfThread& ConfThread::instance() {
    // Initialisation of a local static runs once even with concurrent first callers, so two
    // threads can't be created. A failed creation is not tried again.
    static ConfThread s_thread;
    return s_thread;
}

ConfThread::ConfThread() : m_pThread(nullptr) {
    CRtThreadManager* manager = CRtThreadManager::Instance();
    RtResult rv = manager
                      ? manager->CreateUserTaskThread(m_pThread, CRtThreadManager::TF_JOINABLE, 0)
                      : RT_ERROR_NULL_POINTER;
    if (rv != RT_OK) {
        RT_ERROR_TRACE("ConfThread::ConfThread, no conference-list thread, rv=" << rv);
        m_pThread = nullptr;
    }
}
