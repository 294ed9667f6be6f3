// The media send buffers on their two paths: the common one, where the connection accepts and
// every package is pushed, taken from the front and erased at once; and the congested one,
// where a drop walk goes over a long queue. Also the making of a package from an encoded PDU,
// which every media packet pays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BenchHome.h"
#include "Common/BrenSessionCommon/CBrenSvrSessApplicationData.h"
#include "Common/BrenSessionCommon/videobuffer/CASBuffer.h"
#include "Common/BrenSessionCommon/videobuffer/CASPackage.h"
#include "Common/BrenSessionCommon/videobuffer/CMPBuffer.h"
#include "Common/BrenSessionCommon/videobuffer/CMPPackage.h"
#include "Common/BrenSessionCommon/videobuffer/CVideoBuffer.h"
#include "Common/BrenSessionCommon/videobuffer/CVideoBufferMgt.h"
#include "Common/BrenSessionCommon/videobuffer/CVideoPackage.h"
#include "support/MediaPackageScript.h"

using mediascript::Kind;

namespace {

const int kBatch = 1024;
const int kCongestedPackages = 1000;
const int kPackagesPerFrame = 5;

class VideoProbe : public CVideoBuffer {
public:
    using CVideoBuffer::CVideoBuffer;
    using CVideoBuffer::DropAllFrame;
    using CVideoBuffer::DropAllPFrame;
};

// The encoded PDUs of a stream of one-package frames, a key frame first.
std::vector<std::string> Stream(Kind kind, int frames, uint32_t firstTimestamp) {
    const char* keyFrame = kind == Kind::Video ? "7" : kind == Kind::Sharing ? "13" : "11";
    const char* other = kind == Kind::Video ? "10" : kind == Kind::Sharing ? "14" : "12";
    std::vector<std::string> pdus;
    std::vector<mediascript::Step> steps =
        mediascript::Parse(std::string(keyFrame) + " " + other + "x" + std::to_string(frames - 1));
    for (mediascript::Step& step : steps) {
        step.timestamp += firstTimestamp;
        pdus.push_back(mediascript::EncodedPdu(kind, step));
    }
    return pdus;
}

unsigned FlagOf(Kind kind, bool keyFrame) {
    if (kind == Kind::Video) return keyFrame ? 7 : 10;
    if (kind == Kind::Sharing) return keyFrame ? 13 : 14;
    return keyFrame ? 11 : 12;
}

void PushGetErase(benchmark::State& state, Kind kind, CDropBuffer& buffer) {
    UseBenchHome();
    std::vector<CDataPackage*> packages(kBatch);
    uint32_t timestamp = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> pdus = Stream(kind, kBatch, timestamp);
        timestamp += kBatch;
        for (int i = 0; i < kBatch; ++i)
            packages[i] = mediascript::MakePackage(kind, pdus[i], FlagOf(kind, i == 0));
        state.ResumeTiming();
        for (CDataPackage* package : packages) {
            buffer.Push(package);
            CDataPackage* front = buffer.Get();
            buffer.Erase(front);
        }
    }
    if (!buffer.GetPackages().empty()) state.SkipWithError("packages were left queued");
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_PushGetErase_Video(benchmark::State& state) {
    CVideoBufferMgt manager;
    CVideoBuffer buffer(manager);
    PushGetErase(state, Kind::Video, buffer);
}
BENCHMARK(BM_PushGetErase_Video);

void BM_PushGetErase_MediaPlay(benchmark::State& state) {
    CMPBuffer buffer;
    PushGetErase(state, Kind::MediaPlay, buffer);
}
BENCHMARK(BM_PushGetErase_MediaPlay);

void BM_PushGetErase_Sharing(benchmark::State& state) {
    CASBuffer buffer;
    PushGetErase(state, Kind::Sharing, buffer);
}
BENCHMARK(BM_PushGetErase_Sharing);

// A congested video queue of 1,000 packages in frames of five: key frames at the given frame
// numbers, P frames (data flag 10) elsewhere. The manager's switch is off while it fills, so
// that no drop runs before the one measured.
void FillCongested(VideoProbe& buffer, const std::vector<int>& keyFrames) {
    std::string script;
    int frames = kCongestedPackages / kPackagesPerFrame;
    for (int frame = 0; frame < frames; ++frame) {
        bool key = std::find(keyFrames.begin(), keyFrames.end(), frame) != keyFrames.end();
        script += (key ? "7/" : "10/") + std::to_string(kPackagesPerFrame) + " ";
    }
    for (const mediascript::Step& step : mediascript::Parse(script))
        buffer.Push(mediascript::MakePackage(Kind::Video, step));
}

void DropWalk(benchmark::State& state, const std::vector<int>& keyFrames, bool allFrames) {
    UseBenchHome();
    CVideoBufferMgt manager;
    manager.SetDropFrame(false);
    size_t left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        VideoProbe* buffer = new VideoProbe(manager);
        FillCongested(*buffer, keyFrames);
        if (buffer->GetPackages().size() != kCongestedPackages)
            state.SkipWithError("the queue was not filled");
        state.ResumeTiming();
        if (allFrames)
            buffer->DropAllFrame(1);
        else
            buffer->DropAllPFrame(8);
        state.PauseTiming();
        left = buffer->GetPackages().size();
        delete buffer;
        state.ResumeTiming();
    }
    state.counters["packages_left"] = static_cast<double>(left);
}

void BM_VideoDropAllFrame1(benchmark::State& state) { DropWalk(state, {0, 100, 198}, true); }
BENCHMARK(BM_VideoDropAllFrame1)->Unit(benchmark::kMicrosecond);

void BM_VideoDropAllPFrame8(benchmark::State& state) { DropWalk(state, {0, 198}, false); }
BENCHMARK(BM_VideoDropAllPFrame8)->Unit(benchmark::kMicrosecond);

// The block a session hands over: the encoded header with the payload chained behind it, the
// payload in a data block of the PDU's own, so that a package's duplicate shares the bytes.
class SessionBlock {
public:
    SessionBlock(Kind kind, unsigned flag)
        : m_payload(Stream(kind, 1, 0)[0].substr(CBrenSvrPduBase::HEADER_LENGTH)),
          m_caller(static_cast<unsigned>(m_payload.size()), m_payload.data(), 0,
                   static_cast<unsigned>(m_payload.size())),
          m_pdu(CBrenSID(0x01200101), CBrenSID(0x01500201), DP_NORMAL, flag, m_caller),
          m_block(m_pdu.GetLength()) {
        m_pdu.Encode(m_block);
    }
    CRtMessageBlock& Block() { return m_block; }

private:
    std::string m_payload;
    CRtMessageBlock m_caller;
    CBrenSvrSessApplicationData m_pdu;
    CRtMessageBlock m_block;
};

void CreatePackages(benchmark::State& state, Kind kind) {
    UseBenchHome();
    unsigned flag = FlagOf(kind, true);
    SessionBlock encoded(kind, flag);
    std::vector<CDataPackage*> made(kBatch);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            switch (kind) {
                case Kind::Video:
                    made[i] = CVideoPackage::CreatePackage(DP_NORMAL, flag, encoded.Block());
                    break;
                case Kind::Sharing:
                    made[i] = CASPackage::CreatePackage(DP_NORMAL, flag, encoded.Block());
                    break;
                case Kind::MediaPlay:
                    made[i] = CMPPackage::CreatePackage(DP_NORMAL, flag, encoded.Block());
                    break;
            }
        }
        state.PauseTiming();
        for (CDataPackage* package : made) {
            if (!package) state.SkipWithError("no package");
            delete package;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_CreatePackage_Video(benchmark::State& state) { CreatePackages(state, Kind::Video); }
BENCHMARK(BM_CreatePackage_Video);

void BM_CreatePackage_Sharing(benchmark::State& state) { CreatePackages(state, Kind::Sharing); }
BENCHMARK(BM_CreatePackage_Sharing);

void BM_CreatePackage_MediaPlay(benchmark::State& state) { CreatePackages(state, Kind::MediaPlay); }
BENCHMARK(BM_CreatePackage_MediaPlay);

}  // namespace
