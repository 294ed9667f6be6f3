#ifndef IBVK_VOICE_ENGINE_H
#define IBVK_VOICE_ENGINE_H

// The narrow interface through which the audio component drives the voice engine. The engine
// never touches the network: each packet of the send channel goes to the sink's OnSendPacket
// with a speech level, and each received packet comes in through ReceivedRTPPacket.

// The send codec: 1 PCMU, 2 PCMA, 3 L16 at 16 kHz, 4 iSAC, 5 iLBC, 6 opus, 7 speex wideband
// (sent as L16 by the engine and transcoded on the way out); 0 selects nothing.
typedef int BVKVoeCodec;

// 0 echo cancellation, 1 noise suppression, 2 voice-activity detection, 3 gain control.
typedef int BVKVoeAudioProcessType;

class IBVKVoiceEngineSink {
public:
    virtual ~IBVKVoiceEngineSink() {}
    // On the engine's capture thread; the bytes are valid for the call only.
    virtual void OnSendPacket(unsigned char* rtp, int length, unsigned short level) = 0;
    // One log line ending in CR LF, valid for the call only; from any engine thread.
    virtual void OnLogCallBack(char* text) = 0;
};

class IBVKVoiceEngine {
public:
    virtual ~IBVKVoiceEngine() {}
    virtual bool Init(IBVKVoiceEngineSink* sink) = 0;
    virtual void UnInit() = 0;
    virtual bool GetRecordDeviceNum(int& count) = 0;
    // `name` holds 128 bytes.
    virtual bool GetRecordDeviceName(int index, char* name) = 0;
    virtual bool SetRecordDevice(int index) = 0;
    virtual bool GetPlayoutDeviceNum(int& count) = 0;
    virtual bool GetPlayoutDeviceName(int index, char* name) = 0;
    virtual bool SetPlayoutDevice(int index) = 0;
    virtual bool StartSend(BVKVoeCodec codec, int unused, bool dropComfortNoise) = 0;
    virtual void StopSend() = 0;
    virtual bool CreatePlayChannel(int& channel) = 0;
    virtual bool ReceivedRTPPacket(int channel, unsigned char* rtp, int length) = 0;
    virtual void DestroyPlayChannel(int channel) = 0;
    virtual bool StartPlay(int channel) = 0;
    virtual void StopPlay(int channel) = 0;
    virtual bool SetVolume(bool microphone, int volume) = 0;
    virtual bool GetVolume(bool microphone, int& volume) = 0;
    virtual bool SetAudioProcessStatus(BVKVoeAudioProcessType type, bool enable) = 0;
    virtual bool GetAudioProcessStatus(BVKVoeAudioProcessType type, bool& enabled) = 0;
};

// False, with `engine` untouched, when it is already set.
bool CreateBVKVoiceEngine(IBVKVoiceEngine*& engine);
void DestroyBVKVoiceEngine(IBVKVoiceEngine* engine);

#endif
