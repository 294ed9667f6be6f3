#include "conference/Audio_mac/COnReceiveAudioDataEvent.h"

#include "conference/Audio_mac/CAudio.h"

COnReceiveAudioDataEvent::COnReceiveAudioDataEvent(CAudio* aAudio, const unsigned char* aData,
                                                   unsigned int aLength)
    : m_pAudio(aAudio), m_bytes(aData, aData + aLength) {}

RtResult COnReceiveAudioDataEvent::OnEventFire() {
    m_pAudio->OnReceiveAudio(static_cast<unsigned int>(m_bytes.size()), m_bytes.data());
    return 0;
}
