#ifndef AUDIOSINKIMPL_H
#define AUDIOSINKIMPL_H

#include <QObject>

#include "h/SDKInterfaces/interfaces.h"

class CUserInfo;

// The client's audio sink, called on the library's main thread. Participants' audio states are
// not shown yet, so the reports end here.
class AudioSinkImpl : public QObject, public IAudioSink {
    Q_OBJECT

public:
    AudioSinkImpl();

    // userInfo: the roster model; not owned, set once by the conference window.
    void setUserInfo(CUserInfo* userInfo) { m_pUserInfo = userInfo; }

    void OnOpenAudioConfirm(bool) override {}
    void OnUpdateDeviceStatus(unsigned long, bool, bool) override {}
    void OnSyncVoipCodec(int) override {}
    void OnAudioParamChanged(int, short, short, short) override {}

private:
    CUserInfo* m_pUserInfo = nullptr;
};

#endif  // AUDIOSINKIMPL_H
