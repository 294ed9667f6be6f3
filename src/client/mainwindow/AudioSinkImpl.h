#ifndef AUDIOSINKIMPL_H
#define AUDIOSINKIMPL_H

#include <QObject>

#include "h/SDKInterfaces/interfaces.h"

class CUserInfo;

// The client's audio sink, called on library threads. A participant's microphone report
// becomes a roster update (the roster hands it to the GUI thread itself); the other callbacks
// are re-emitted as signals on the calling thread.
class AudioSinkImpl : public QObject, public IAudioSink {
    Q_OBJECT

public:
    AudioSinkImpl();

    // userInfo: the roster model; not owned, set once by the conference window.
    void setUserInfo(CUserInfo* userInfo) { m_pUserInfo = userInfo; }

    void OnOpenAudioConfirm(bool value) override;
    void OnUpdateDeviceStatus(unsigned long user, bool hasDevice, bool open) override;
    void OnSyncVoipCodec(int codec) override;
    void OnAudioParamChanged(int freq, short sample_size, short channels, short pack_len) override;

signals:
    void openAudioConfirm(bool value);
    void updateDeviceStatus(ulong user, bool hasDevice, bool open);
    void syncVoipCodec(int codec);
    void audioParamChanged(int freq, short sample_size, short channels, short pack_len);

private:
    CUserInfo* m_pUserInfo = nullptr;
};

#endif  // AUDIOSINKIMPL_H
