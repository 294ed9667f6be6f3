/*
 * Creates video buffers on demand, one for each CBrenSID, and owns them. A pointer from GetBuffer
 * stays valid until DeleteBuffer or ClearBuffers removes that buffer.
 */
#include "Common/BrenSessionCommon/videobuffer/CVideoBufferMgt.h"

#include "util/h/RtDebug.h"

CVideoBufferMgt::CVideoBufferMgt() : m_dropFrame(true) {}

CVideoBufferMgt::~CVideoBufferMgt() { ClearBuffers(); }

CVideoBuffer* CVideoBufferMgt::GetBuffer(const CBrenSID& bufID) {
    // Looking up an unknown bufID inserts an empty slot, which is filled at once below; DumpInfo
    // dereferences every entry without a null check.
    std::unique_ptr<CVideoBuffer>& slot = m_buffers[bufID];
    if (!slot) {
        slot.reset(new CVideoBuffer(*this));
        RT_INFO_TRACE("CVideoBufferMgt::GetBuffer, create buffer: bufID="
                      << bufID << ", bufPtr=" << static_cast<const void*>(slot.get()));
    }
    return slot.get();
}

void CVideoBufferMgt::DeleteBuffer(const CBrenSID& bufID) {
    auto found = m_buffers.find(bufID);
    if (found == m_buffers.end()) return;
    m_buffers.erase(found);
    RT_INFO_TRACE("CVideoBufferMgt::DeleteBuffer, delete buffer: bufID=" << bufID);
}

void CVideoBufferMgt::ClearBuffers() { m_buffers.clear(); }

CRtString CVideoBufferMgt::DumpInfo() {
    CRtString text;
    for (auto& entry : m_buffers) text += entry.second->DumpInfo();
    return text;
}
