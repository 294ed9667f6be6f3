/*
 * Moves calls to the thread they belong on and then lets CConfManagerCore do the work. Off its
 * target thread a call is posted to a Posted... method, which calls the same public method again;
 * this time it finds itself on the right thread and goes straight through. The posted calls hold a
 * plain pointer to the manager, so the destructor drains both threads before it shuts the adapter.
 */
#include "conference/ConfApi/CConfManagerIOS.h"

#include "conference/ConfApi/ConfThread.h"
#include "conference/ConfApi/ConfThreadSwitch.h"
#include "conference/ConfClient/IConfClientComponent.h"
#include "conference/ConfController/IConfControllerComponent.h"
#include "conference/IOSAdapter/CIOSAdapter.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/Bind.h"
#include "util/h/RtDebug.h"

namespace {

// A std::string must not be built from a null pointer, so null becomes an empty text.
std::string Copy(const char* aText) { return aText ? std::string(aText) : std::string(); }

}  // namespace

CConfManagerIOS::CConfManagerIOS() : m_pMySink(nullptr), m_listThreadUsed(false) {}

CConfManagerIOS::~CConfManagerIOS() {
    // Everything posted before runs first, on a manager that still stands; then the conference
    // client gets back the sink it had before the relay, on the thread that calls it.
    ConfThreadSwitch main(MainThread());
    // On the main thread the restore runs directly. It also runs here when the main thread takes
    // no calls, because the relay is deleted with the core and must not stay installed.
    if (main.IsOnThread() ||
        main.Send(Bind::bind(this, &CConfManagerIOS::RestoreSinkOnMainThread)) != RT_OK)
        RestoreConfClientSink();
    if (m_listThreadUsed) {
        ConfThreadSwitch list(ConfThread::instance().get_thread());
        // An empty call queued behind the posted list requests: when it has run, so have they. On
        // the list thread itself there is nothing to wait for.
        if (!list.IsOnThread()) list.Send(new Function::Functor);
    }
    // Comes after both waits, since the drained joins and list requests still use the adapter.
    ShutdownWebAccess();
}

CRtThread* CConfManagerIOS::MainThread() {
    CRtThreadManager* manager = CRtThreadManager::Instance();
    return manager ? manager->GetThread(CRtThreadManager::TT_MAIN) : nullptr;
}

IConfClient* CConfManagerIOS::GetConfClientInstance() {
    IConfControllerComponent* controller = CIOSAdapter::GetInstance()->GetControllerComponent();
    // Looked up anew for each call, so a controller that comes or goes is noticed; the core
    // answers null with -5.
    if (!controller) return nullptr;
    tagComponentSet* components = controller->GetComponentSet();
    return components ? components->m_pConfClient : nullptr;
}

void CConfManagerIOS::SetSink(IConfManagerSink* aSink) {
    // The pointer must change before the wait, or a report starting after the wait could still
    // read the old sink.
    CConfManagerCore::SetSink(aSink);
    // The main thread runs in arrival order: once an empty call has run, so has every report
    // in flight when the sink changed.
    ConfThreadSwitch main(MainThread());
    if (!main.IsOnThread()) main.Send(new Function::Functor);
}

int CConfManagerIOS::Login(const char* aUser, const char* aPassword) {
    int rv = CConfManagerCore::Login(aUser, aPassword);
    // Also reports a log-off made with two empty texts, as 0. The report runs on the caller's
    // thread before Login returns.
    if (IConfManagerIOSSink* sink = m_pMySink.load()) sink->OnLoginResult(rv);
    return rv;
}

void CConfManagerIOS::GetConfList() {
    ConfThreadSwitch list(ConfThread::instance().get_thread());
    if (list.IsOnThread()) {
        CConfManagerCore::GetConfList();
        return;
    }
    // Set before the post, so the destructor can't overlook a request already queued.
    m_listThreadUsed = true;
    list.Post(Bind::bind(this, &CConfManagerIOS::PostedList));
}

int CConfManagerIOS::JoinConf(const char* aConfId, const char* aPassword, const char* aNickName) {
    ConfThreadSwitch main(MainThread());
    if (main.IsOnThread()) {
        // The result is dropped because the core has already told the sink; callers get 0 on
        // either thread.
        CConfManagerCore::JoinConf(aConfId, aPassword, aNickName);
        return 0;
    }
    if (main.Post(Bind::bind(this, &CConfManagerIOS::PostedJoin, Copy(aConfId), Copy(aPassword),
                             Copy(aNickName))) != RT_OK) {
        RT_ERROR_TRACE_THIS("CConfManagerIOS::JoinConf, the main thread takes no calls");
        // No posted call will run to report the failure, so it is reported here, on the caller's
        // thread.
        if (IConfManagerSink* sink = Sink()) sink->OnJoinConf(-5);
    }
    return 0;
}

int CConfManagerIOS::LeaveConf() {
    ConfThreadSwitch main(MainThread());
    if (main.IsOnThread()) {
        CConfManagerCore::LeaveConf();
        return 0;
    }
    if (main.Post(Bind::bind(this, &CConfManagerIOS::PostedLeave)) != RT_OK) {
        RT_ERROR_TRACE_THIS("CConfManagerIOS::LeaveConf, the main thread takes no calls");
        if (IConfManagerSink* sink = Sink()) sink->OnLeaveConf(-5);
    }
    return 0;
}

void CConfManagerIOS::PostedJoin(std::string aConfId, std::string aPassword,
                                 std::string aNickName) {
    // The strings are this call's own copies and live until JoinConf returns.
    JoinConf(aConfId.c_str(), aPassword.c_str(), aNickName.c_str());
}

void CConfManagerIOS::PostedLeave() { LeaveConf(); }

void CConfManagerIOS::PostedList() { GetConfList(); }

void CConfManagerIOS::RestoreSinkOnMainThread() { RestoreConfClientSink(); }
