#include "util/framework/RtIpcSap.h"

#include <fcntl.h>
#include <sys/ioctl.h>

#include "util/h/RtDebug.h"

namespace {
int SetNonBlock(int aHandle, bool aOn) {
    int flags = ::fcntl(aHandle, F_GETFL, 0);
    if (flags == -1) return -1;
    flags = aOn ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return ::fcntl(aHandle, F_SETFL, flags) == -1 ? -1 : 0;
}
}  // namespace

int RT_IPC_SAP::Enable(int aValue) const {
    if (aValue != NON_BLOCK) {
        RT_ERROR_TRACE("RT_IPC_SAP::Enable, aValue=" << aValue);
        return -1;
    }
    return SetNonBlock(m_Handle, true);
}

int RT_IPC_SAP::Disable(int aValue) const {
    if (aValue != NON_BLOCK) {
        RT_ERROR_TRACE("RT_IPC_SAP::Disable, aValue=" << aValue);
        return -1;
    }
    return SetNonBlock(m_Handle, false);
}

int RT_IPC_SAP::Control(int aCommand, void* aArg) const {
    return ::ioctl(m_Handle, aCommand, aArg);
}
