#ifndef CVIDEO_BUFFER_MGT_H
#define CVIDEO_BUFFER_MGT_H

#include <atomic>
#include <memory>
#include <unordered_map>

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/BrenSessionCommon/videobuffer/CVideoBuffer.h"
#include "util/h/RtString.h"

// The video session's send buffers, one per video channel, made on the channel's first package.
// The drop switch is handed to each buffer when it is made and afterwards decides whether the
// buffers look at congestion at all.
//
// Used on the thread that runs the video session's sends; only the drop switch may be set from
// another thread.
class CVideoBufferMgt {
public:
    CVideoBufferMgt();
    virtual ~CVideoBufferMgt();

    CVideoBufferMgt(const CVideoBufferMgt&) = delete;
    CVideoBufferMgt& operator=(const CVideoBufferMgt&) = delete;

    // The channel's buffer, still the manager's.
    CVideoBuffer* GetBuffer(const CBrenSID& bufID);
    void DeleteBuffer(const CBrenSID& bufID);
    void ClearBuffers();
    // Calls aVisit with every buffer, in no particular order.
    template <class Visit>
    void ForEachBuffer(Visit aVisit) {
        for (auto& entry : m_buffers) aVisit(*entry.second);
    }
    // Every buffer's dump, joined; empty without buffers.
    CRtString DumpInfo();

    void SetDropFrame(bool aDrop) { m_dropFrame = aDrop; }
    bool GetDropFrame() const { return m_dropFrame; }

private:
    struct SidHash {
        size_t operator()(const CBrenSID& aId) const { return aId.GetBuffer(); }
    };

    std::unordered_map<CBrenSID, std::unique_ptr<CVideoBuffer>, SidHash> m_buffers;
    std::atomic<bool> m_dropFrame;
};

#endif
