#ifndef CONF_THREAD_H
#define CONF_THREAD_H

class CRtThread;

// The conference-list thread: a task thread with an event queue only, made on first use and
// kept until process exit. Safe to reach from any thread.
class ConfThread {
public:
    static ConfThread& instance();
    // Null when the thread could not be made.
    CRtThread* get_thread() const { return m_pThread; }

private:
    ConfThread();

    CRtThread* m_pThread;  // the thread manager's
};

#endif
