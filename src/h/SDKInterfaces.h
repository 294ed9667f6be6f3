#ifndef SDK_INTERFACES_H
#define SDK_INTERFACES_H

// The interfaces that cross between the library and the client program. The client calls
// through their virtual tables, so the order of the operations is part of the contract.

// The application's video callbacks, implemented by the client; no destructor, the library
// never owns it. Frames and size changes arrive on the channel's decoder thread.
class IVideoSink {
public:
    virtual void OnVideoData(const unsigned char* frame, int length, int channel) = 0;
    virtual void OnOpenVideo(int open) = 0;
    virtual void OnNewVideo(unsigned long userId, unsigned long channel) = 0;
    virtual void OnVideoClose(unsigned long channel) = 0;
    virtual void OnDeviceUpdate(unsigned long userId, unsigned long channel, int state) = 0;
    virtual void OnResolutionChanged(unsigned long channel, int width, int height) = 0;
    // A received channel's decoded size changed; comes before the first frame of that size.
    virtual void OnChangeResolution(unsigned long channel, int width, int height) = 0;
    virtual void OnChannelLiveUpdate(unsigned long channel, int live) = 0;
    virtual void OnVideoReserved1() = 0;
    virtual void OnVideoReserved2(int flag) = 0;
    virtual void OnEnrollCompleted() = 0;
};

#endif
