#ifndef RT_SOCKET_BASE_H
#define RT_SOCKET_BASE_H

#include <sys/uio.h>

#include "util/framework/RtIpcSap.h"

class CRtInetAddr;

// A socket descriptor and the calls every kind of socket shares. Results are the system calls'
// (-1 with errno for failure); no call here lets its own clean-up change errno. Used by the one
// thread that owns the socket.
class CRtSocketBase : public RT_IPC_SAP {
public:
    CRtSocketBase() = default;
    ~CRtSocketBase() { Close(0); }

    CRtSocketBase(const CRtSocketBase&) = delete;
    CRtSocketBase& operator=(const CRtSocketBase&) = delete;

    // Closes an open handle first; sets SO_REUSEADDR when asked (never on AF_UNIX).
    int Open(int aFamily, int aType, int aProtocol, int aReuseAddr);
    // The reason is not used. 0 when there is no handle.
    int Close(int aReason);

    int SetOption(int aLevel, int aOption, const void* aValue, int aLength) const;
    int GetOption(int aLevel, int aOption, void* aValue, int* aLength) const;

    int GetLocalAddr(CRtInetAddr& aAddr) const;
    int GetRemoteAddr(CRtInetAddr& aAddr) const;

    int SendV(const iovec* aIov, unsigned aCount) const;
    int Recv(char* aBuffer, unsigned aLength, int aFlags = 0) const;

protected:
    // Closes the handle after a failed call, keeping that call's errno; returns -1.
    int CloseKeepingErrno();
};

#endif
