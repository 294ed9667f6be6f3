/*
 * Carries chat messages and the permission setting to the component on the main thread. SendData
 * checks its buffers, then either calls the component at once or wraps the bytes in message blocks
 * and posts SendData_Sync, which unpacks them there. SendChatPermission has only an integer to
 * carry, so it posts itself.
 */
#include "conference/IOSAdapter/CAdapterChat.h"

#include "util/framework/RtThreadManager.h"
#include "util/h/Bind.h"
#include "util/h/RtDebug.h"
#include "util/h/RtDefines.h"
#include "util/h/RtMessageBlock.h"

namespace {

// Null with length 0 passes as an empty buffer; null with length 5, or any pointer with length -1,
// fails.
bool IsBuffer(const char* aData, int aLength) { return aLength >= 0 && (aData || aLength == 0); }

}  // namespace

CAdapterChat::CAdapterChat(CRtThread* aMainThread, IChat* aChat)
    : m_switch(aMainThread), m_pChat(aChat) {}

CAdapterChat::~CAdapterChat() {}

int CAdapterChat::SendData(unsigned int aUserId, const char* aName, int aNameLength,
                           const char* aText, int aTextLength, bool aToAll) {
    // Lengths only: a chat text never reaches the log.
    if (!IsBuffer(aName, aNameLength) || !IsBuffer(aText, aTextLength)) {
        // The check comes before the thread test, so both paths refuse the same input, and before
        // the casts to unsigned, which would turn -1 into a huge length.
        RT_ERROR_TRACE_THIS("CAdapterChat::SendData, refused: nameLength="
                            << aNameLength << " textLength=" << aTextLength);
        return RT_ERROR_INVALID_ARG;
    }
    if (m_switch.IsOnMainThread()) {
        return m_pChat ? m_pChat->SendData(aUserId, aName, aNameLength, aText, aTextLength, aToAll)
                       : 0;
    }
    RT_INFO_TRACE("<CJNIChat::SendData> CRtThreadManager::GetThreadSelfId():"
                  << CRtThreadManager::GetThreadSelfId() << " nameLength=" << aNameLength
                  << " textLength=" << aTextLength);
    // The blocks only point at the caller's bytes; the bound call keeps copies of its own.
    CRtMessageBlock name(static_cast<unsigned>(aNameLength), aName, 0,
                         static_cast<unsigned>(aNameLength));
    CRtMessageBlock text(static_cast<unsigned>(aTextLength), aText, 0,
                         static_cast<unsigned>(aTextLength));
    // SendData_Sync is bound instead of SendData because the post returns before the message is
    // sent, when the caller's raw pointers may no longer be valid.
    Function::Functor* call = Bind::bind(this, &CAdapterChat::SendData_Sync, aUserId,
                                         static_cast<CRtMessageBlock*>(&name),
                                         static_cast<CRtMessageBlock*>(&text), aToAll);
    RT_INFO_TRACE("<CJNIChat::SendData> m_selfThreadID:" << m_switch.GetMainThreadId());
    // 0 here means queued; the component's later answer does not reach this caller.
    return m_switch.Switch2MainThread(call, CAdapterBase::kPost);
}

int CAdapterChat::SendData_Sync(unsigned int aUserId, CRtMessageBlock* aName,
                                CRtMessageBlock* aText, bool aToAll) {
    if (!m_pChat) return 0;
    // Flattening gives one contiguous run of bytes, and the lengths are taken from the resulting
    // strings. Both strings are locals, so the pointers passed on hold only for the duration of
    // the component's call.
    CRtString name = aName ? aName->FlattenChained() : CRtString();
    CRtString text = aText ? aText->FlattenChained() : CRtString();
    return m_pChat->SendData(aUserId, name.data(), static_cast<int>(name.size()), text.data(),
                             static_cast<int>(text.size()), aToAll);
}

void CAdapterChat::SendChatPermission(int aPermission) {
    if (m_switch.IsOnMainThread()) {
        if (m_pChat) m_pChat->SendChatPermission(aPermission);
        return;
    }
    RT_INFO_TRACE("CAdapterChat::SendChatPermission,GetThreadID()" << m_switch.GetMainThreadId());
    m_switch.Switch2MainThread(Bind::bind(this, &CAdapterChat::SendChatPermission, aPermission),
                               CAdapterBase::kPost);
}
