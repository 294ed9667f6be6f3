/*
 * Plays a preloaded sound file as captured blocks and writes played blocks to a WAVE file. The
 * pacer times both directions: ReadBlock and AwaitPlayout wait on it, and a failed wait ends that
 * direction's loop. WriteBlock only appends, so its timing rests on the AwaitPlayout call before
 * it.
 */
#include "conference/VoiceEngine/FileAudioDevice.h"

#include <algorithm>
#include <cstring>

#include "conference/VoiceEngine/DeviceName.h"
#include "conference/VoiceEngine/VoeTypes.h"
#include "conference/VoiceEngine/WavReader.h"

namespace voe {

FileAudioDevice::FileAudioDevice(const std::string& microphonePath, const std::string& speakerPath,
                                 std::unique_ptr<BlockPacer> pacer)
    : m_microphonePath(microphonePath), m_speakerPath(speakerPath), m_pacer(std::move(pacer)) {
    if (!microphonePath.empty()) m_microphoneLoaded = WavReader::Read(microphonePath, m_microphone);
}

bool FileAudioDevice::RecordingDeviceName(int index, char name[kNameSize], char guid[kNameSize]) {
    if (index != 0) return false;
    CopyDeviceName("File microphone", name, kNameSize);
    CopyDeviceName(m_microphonePath.c_str(), guid, kNameSize);
    return true;
}

bool FileAudioDevice::PlayoutDeviceName(int index, char name[kNameSize], char guid[kNameSize]) {
    if (index != 0) return false;
    CopyDeviceName("File speaker", name, kNameSize);
    CopyDeviceName(m_speakerPath.c_str(), guid, kNameSize);
    return true;
}

// The read position is not rewound, so a second start goes on in the file where the last one
// stopped.
bool FileAudioDevice::StartRecording() {
    m_pacer->Start(BlockPacer::kCapture);
    return true;
}

bool FileAudioDevice::ReadBlock(int16_t* block) {
    if (!m_pacer->Wait(BlockPacer::kCapture)) return false;
    // With 100 samples left and a block of 160, 100 are copied and 60 zeros follow; past the end,
    // the whole block is zeros.
    size_t available = m_readAt < m_microphone.size() ? m_microphone.size() - m_readAt : 0;
    size_t count = std::min<size_t>(available, kBlockSamples);
    if (count) std::memcpy(block, m_microphone.data() + m_readAt, count * sizeof(int16_t));
    std::fill(block + count, block + kBlockSamples, 0);
    m_readAt += count;
    return true;
}

void FileAudioDevice::StopRecording() { m_pacer->Stop(BlockPacer::kCapture); }

bool FileAudioDevice::StartPlayout() {
    // The writer outlives StopPlayout, so later playouts add to the same file instead of creating
    // it again.
    if (!m_speaker && !m_speakerPath.empty()) {
        m_speaker = std::make_unique<WavWriter>(m_speakerPath);
        if (!m_speaker->IsOpen()) {
            // Dropping the unopened writer lets the next start try again. The pacer has not been
            // started at this point.
            m_speaker.reset();
            return false;
        }
    }
    m_pacer->Start(BlockPacer::kPlayout);
    return true;
}

bool FileAudioDevice::AwaitPlayout() {
    if (!m_pacer->Wait(BlockPacer::kPlayout)) {
        // The playout thread's last call: the file is whole while playout is stopped.
        if (m_speaker) m_speaker->Flush();
        return false;
    }
    return true;
}

void FileAudioDevice::WriteBlock(const int16_t* block) {
    if (m_speaker) m_speaker->Write(block, kBlockSamples);
}

// The file is not flushed here: the playout thread does that when its wait fails.
void FileAudioDevice::StopPlayout() { m_pacer->Stop(BlockPacer::kPlayout); }

}  // namespace voe
