#ifndef RT_PIPE_H
#define RT_PIPE_H

#include "util/framework/RtIpcSap.h"

// The two ends of one local socket pair: any thread writes whole records to the write end, the
// network thread reads the read end. Both ends stay blocking; the reader switches its own end.
class CRtPipe {
public:
    CRtPipe() = default;
    ~CRtPipe() { Close(); }

    CRtPipe(const CRtPipe&) = delete;
    CRtPipe& operator=(const CRtPipe&) = delete;

    // Buffer sizes above 65,535 bytes are lowered to it. RT_OK; -1 when the pair cannot be made;
    // RT_ERROR_NOT_AVAILABLE when a buffer size cannot be set (the pair is closed again).
    int Open(unsigned aBufferSize);
    // RT_OK, or RT_ERROR_NETWORK_SOCKET_ERROR when either close() failed; both handles become -1
    // either way.
    int Close();

    int GetReadHandle() const { return m_ReadHandle; }
    int GetWriteHandle() const { return m_WriteHandle; }

private:
    void CloseBothKeepingErrno();

    int m_ReadHandle = RT_INVALID_HANDLE;
    int m_WriteHandle = RT_INVALID_HANDLE;
};

#endif
