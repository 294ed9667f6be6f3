#ifndef RT_REACTOR_NOTIFY_PIPE_H
#define RT_REACTOR_NOTIFY_PIPE_H

#include <cstdint>

#include "util/framework/RtPipe.h"
#include "util/h/RtEventHandler.h"
#include "util/h/RtMutex.h"

class CRtReactorBase;

// Wakes the reactor from other threads: each notification is one 16-byte record written to a
// socket pair whose read end the reactor watches. Notify may be called from any thread; Open,
// Close and OnInput run on the reactor's thread.
class CRtReactorNotifyPipe : public IRtEventHandler {
public:
    // One notification, in host byte order, written by one send and read by one recv.
    struct CBuffer {
        int32_t m_Fd;  // -1 when no handler is given
        int32_t m_Reserved;
        int64_t m_Mask;
    };

    CRtReactorNotifyPipe() = default;
    ~CRtReactorNotifyPipe() override { Close(); }

    int Open(CRtReactorBase* aReactor);
    int Close() RT_EXCLUDES(m_WriteLock);
    // RT_OK; RT_ERROR_NOT_INITIALIZED when closed; RT_ERROR_UNEXPECTED when the record could not be
    // written whole.
    int Notify(IRtEventHandler* aEh, IRtEventHandler::MASK aMask) RT_EXCLUDES(m_WriteLock);

    int GetHandle() const override { return m_PipeNotify.GetReadHandle(); }
    int OnInput(int aFd) override;

private:
    CRtPipe m_PipeNotify;
    CRtReactorBase* m_pReactor = nullptr;
    // Keeps a writer on another thread off the write end while it is being closed. The pipe
    // carries no mark: its read end belongs to the reactor's thread, which uses it unlocked.
    CRtMutexThread m_WriteLock;
};

#endif
