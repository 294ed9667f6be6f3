/*
 * Stands in for sound hardware by letting a BlockPacer set the time: capture waits its turn and
 * hands out zeros, playout waits and drops what it is given. Both directions share the one pacer
 * and are told apart by the kCapture or kPlayout argument of each call.
 */
#include "conference/VoiceEngine/NullAudioDevice.h"

#include <algorithm>

#include "conference/VoiceEngine/DeviceName.h"
#include "conference/VoiceEngine/VoeTypes.h"

namespace voe {

NullAudioDevice::NullAudioDevice(std::unique_ptr<BlockPacer> pacer) : m_pacer(std::move(pacer)) {}

bool NullAudioDevice::RecordingDeviceName(int index, char name[kNameSize], char guid[kNameSize]) {
    if (index != 0) return false;
    CopyDeviceName("Null microphone", name, kNameSize);
    CopyDeviceName("null", guid, kNameSize);
    return true;
}

bool NullAudioDevice::PlayoutDeviceName(int index, char name[kNameSize], char guid[kNameSize]) {
    if (index != 0) return false;
    CopyDeviceName("Null speaker", name, kNameSize);
    CopyDeviceName("null", guid, kNameSize);
    return true;
}

bool NullAudioDevice::StartRecording() {
    m_pacer->Start(BlockPacer::kCapture);
    return true;
}

// The wait keeps a capture loop from spinning. When it fails, the block is left untouched and the
// caller gets false.
bool NullAudioDevice::ReadBlock(int16_t* block) {
    if (!m_pacer->Wait(BlockPacer::kCapture)) return false;
    std::fill(block, block + kBlockSamples, 0);
    return true;
}

void NullAudioDevice::StopRecording() { m_pacer->Stop(BlockPacer::kCapture); }

bool NullAudioDevice::StartPlayout() {
    m_pacer->Start(BlockPacer::kPlayout);
    return true;
}

bool NullAudioDevice::AwaitPlayout() { return m_pacer->Wait(BlockPacer::kPlayout); }

// Needs no wait of its own, since AwaitPlayout is the call that paces the playout loop.
void NullAudioDevice::WriteBlock(const int16_t*) {}

void NullAudioDevice::StopPlayout() { m_pacer->Stop(BlockPacer::kPlayout); }

}  // namespace voe
