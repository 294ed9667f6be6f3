#include "client/mainwindow/AudioSinkImpl.h"

#include "client/roster/CUserInfo.h"

AudioSinkImpl::AudioSinkImpl() = default;

void AudioSinkImpl::OnOpenAudioConfirm(bool value) { emit openAudioConfirm(value); }

void AudioSinkImpl::OnUpdateDeviceStatus(unsigned long user, bool hasDevice, bool open) {
    if (m_pUserInfo) m_pUserInfo->SetAudioState(user, hasDevice, open);
}

void AudioSinkImpl::OnSyncVoipCodec(int codec) { emit syncVoipCodec(codec); }

void AudioSinkImpl::OnAudioParamChanged(int freq, short sample_size, short channels,
                                        short pack_len) {
    emit audioParamChanged(freq, sample_size, channels, pack_len);
}
