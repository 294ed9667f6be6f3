/*
 * Copies a packet's bytes when built, so they outlast the receive buffer, and plays them when
 * fired.
 */
#include "conference/Audio_mac/COnReceiveAudioDataEvent.h"

#include "conference/Audio_mac/CAudio.h"

COnReceiveAudioDataEvent::COnReceiveAudioDataEvent(CAudio* aAudio,
                                                   std::shared_ptr<const std::atomic<bool>> aAlive,
                                                   const unsigned char* aData, unsigned int aLength)
    : m_pAudio(aAudio), m_pAlive(std::move(aAlive)), m_bytes(aData, aData + aLength) {}

RtResult COnReceiveAudioDataEvent::OnEventFire() {
    // Tested before m_pAudio is used, since that pointer dangles once the flag is cleared.
    if (!m_pAlive->load()) return 0;
    m_pAudio->OnReceiveAudio(static_cast<unsigned int>(m_bytes.size()), m_bytes.data());
    return 0;
}
