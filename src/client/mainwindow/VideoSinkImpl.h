#ifndef VIDEOSINKIMPL_H
#define VIDEOSINKIMPL_H

#include <QObject>

#include "client/mainwindow/GuiHandOver.h"
#include "h/SDKInterfaces/interfaces.h"

// The client's video sink. The library calls it on its decoder threads (pictures and size
// changes) and its main thread (the rest); each callback only emits a signal. A picture is the
// library's only during the callback, so receiveVideData is emitted on the GUI thread while the
// decoder thread waits, and its receivers take their copy there, connected directly.
class VideoSinkImpl : public QObject, public IVideoSink {
    Q_OBJECT

public:
    VideoSinkImpl();

    void OnVideoData(const unsigned char* frame, int length, int channel) override;
    void OnOpenVideo(int open) override;
    void OnNewVideo(unsigned long user, unsigned long channel) override;
    void OnVideoClose(unsigned long channel) override;
    void OnDeviceUpdate(unsigned long user, unsigned long channel, int state) override;
    void OnResolutionChanged(unsigned long channel, int width, int height) override;
    void OnChangeResolution(unsigned long channel, int width, int height) override;
    void OnChannelLiveUpdate(unsigned long channel, int live) override;
    void OnSendTo323Channel(unsigned long, int) override {}
    void OnSendMyVideoTo323(int) override {}
    void OnEnrollCompleted() override;
    void OnChannelPauseUpdate(unsigned long channel, int paused) override;

signals:
    void openVideo(int open);
    void newVideo(ulong user, ulong channel);
    void receiveVideData(const uchar* frame, int length, int channel);
    void closeVideo(ulong channel);
    void changeResolution(ulong channel, int width, int height);
    void channelLiveUpdate(ulong channel, bool live);
    void deviceUpdate(ulong user, ulong channel, int state);
    void onMyResolutionChanged(ulong channel, int width, int height);
    void enrollCompleted();
    void channelPauseUpdate(ulong channel, bool paused);

private:
    GuiHandOver m_toGui;
};

#endif  // VIDEOSINKIMPL_H
