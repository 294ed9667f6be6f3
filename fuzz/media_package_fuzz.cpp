// Feeds arbitrary bytes, as a received session application-data PDU, to the three package
// kinds, and the video packages made of them to a video send buffer. The first byte chooses
// the data flag and whether the front package is sent. A package is made only from a block
// long enough for its fields, keeps the whole block, and the buffer's counts always match the
// closing packages it holds; the buffer is emptied before it grows past a bound the fuzzer
// could otherwise push it to.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "Common/BrenSessionCommon/videobuffer/CASPackage.h"
#include "Common/BrenSessionCommon/videobuffer/CMPPackage.h"
#include "Common/BrenSessionCommon/videobuffer/CVideoBuffer.h"
#include "Common/BrenSessionCommon/videobuffer/CVideoBufferMgt.h"
#include "Common/BrenSessionCommon/videobuffer/CVideoPackage.h"

namespace {

const size_t kQueueBound = 4096;

// Made, it must hold the whole block and no fewer bytes than its fields need.
template <class Package>
void CheckMade(Package* package, const CRtMessageBlock& block, unsigned minimum) {
    if (!package) return;
    if (block.GetChainedLength() < minimum) abort();
    if (package->GetData()->FlattenChained() != block.FlattenChained()) abort();
    package->DumpInfo(true);
    package->GetFrameCount();
}

void CheckCounts(const CVideoBuffer& buffer) {
    unsigned frames = 0;
    unsigned iFrames = 0;
    for (const CDataPackage* package : buffer.GetPackages()) {
        if (!package->IsTheLastPackage()) continue;
        ++frames;
        if (package->IsIFrame()) ++iFrames;
    }
    if (frames != buffer.GetFrameSize() || iFrames != buffer.GetIFrameSize()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CVideoBufferMgt manager;
    static CVideoBuffer* buffer = manager.GetBuffer(CBrenSID(0x01500201));
    if (size < 1) return 0;
    unsigned flag = 6 + (data[0] & 0x0F) % 9;  // 6 to 14
    bool sendFront = data[0] & 0x80;
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::unique_ptr<char[]> exact(new char[bytes.size() + 1]);
    bytes.copy(exact.get(), bytes.size());
    CRtMessageBlock block(static_cast<unsigned>(bytes.size()), exact.get(), 0,
                          static_cast<unsigned>(bytes.size()));

    std::unique_ptr<CASPackage> sharing(CASPackage::CreatePackage(DP_NORMAL, flag, block));
    CheckMade(sharing.get(), block, CASPackage::MIN_PDU_LENGTH);
    std::unique_ptr<CMPPackage> media(CMPPackage::CreatePackage(DP_NORMAL, flag, block));
    CheckMade(media.get(), block, CMPPackage::MIN_PDU_LENGTH);
    CVideoPackage* video = CVideoPackage::CreatePackage(DP_NORMAL, flag, block);
    CheckMade(video, block, CVideoPackage::MIN_PDU_LENGTH);

    if (video && flag <= 10) {
        buffer->Push(video);
    } else {
        delete video;
    }
    if (sendFront && buffer->Get()) buffer->Erase(buffer->Get());
    CheckCounts(*buffer);
    buffer->DumpInfo();
    if (buffer->GetPackages().size() > kQueueBound) buffer->Clear();
    return 0;
}
