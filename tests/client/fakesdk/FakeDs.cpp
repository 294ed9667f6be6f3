/*
 * Turns each document-sharing command into a plain Sent record, then, if a test set m_duringSend,
 * runs it on a fresh thread while the caller waits. That lets a sink be called back in mid-send
 * and a deadlock show up as a timeout.
 */
#include "client/fakesdk/FakeDs.h"

#include <chrono>
#include <future>
#include <thread>

#include "conference/Ds/CDSCmdCloseDoc.h"
#include "conference/Ds/CDSCmdSwitchDoc.h"
#include "conference/Ds/CDSCmdSwitchPageStep.h"

int FakeDs::SendCommend(void* command) {
    auto* base = static_cast<CDSCmdBase*>(command);
    Sent sent{base->GetCmdType(), 0, 0, 0, 0};
    // The command type picks the downcast, so it must match the real class; ids a command lacks
    // stay 0.
    switch (base->GetCmdType()) {
        case DSCMD_SWITCHDOC:
            sent.docId = static_cast<CDSCmdSwitchDoc*>(base)->m_dwDocID;
            break;
        case DSCMD_SWITCHPAGE:
            sent.docId = static_cast<CDSCmdSwitchPage*>(base)->m_dwDocID;
            sent.pageId = static_cast<CDSCmdSwitchPage*>(base)->m_dwPageID;
            break;
        case DSCMD_SWITCHPAGESTEP: {
            auto* step = static_cast<CDSCmdSwitchPageStep*>(base);
            sent.docId = step->m_dwDocID;
            sent.pageId = step->m_dwPageID;
            sent.stepId = step->m_lStepID;
            break;
        }
        case DSCMD_CLOSEDOC:
            sent.docId = static_cast<CDSCmdCloseDoc*>(base)->m_dwDocID;
            sent.nextDocId = static_cast<CDSCmdCloseDoc*>(base)->m_dwNextDocID;
            break;
        default:
            break;
    }
    m_sent.push_back(sent);
    if (!m_duringSend) return 0;
    // Shared, because after the 20-second deadline the detached thread may still set it when this
    // call has returned; the thread holds its own copy of the callback too.
    auto finished = std::make_shared<std::promise<void>>();
    std::future<void> done = finished->get_future();
    std::thread library([call = m_duringSend, finished] {
        call();
        finished->set_value();
    });
    if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) {
        library.join();
    } else {
        m_allSendsFinished = false;  // the library's thread is stuck: a deadlock
        library.detach();
    }
    return 0;
}
