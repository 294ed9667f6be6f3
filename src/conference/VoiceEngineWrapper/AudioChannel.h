#ifndef AUDIO_CHANNEL_H
#define AUDIO_CHANNEL_H

class CSpeexDecoder;

// One play channel's conversion of received packets: speex wideband (payload type 110) becomes
// an L16 packet (payload type 108, 20 ms at 16 kHz, big-endian) that the engine plays; every
// other payload type passes untouched. The converted packets carry their own timestamps, 0 and
// then 320 more for each speex packet. Used under the wrapper's lock.
class AudioChannel {
public:
    explicit AudioChannel(int channel);
    ~AudioChannel();

    // On true, `out`/`outLength` are the caller's own bytes or the channel's converted packet,
    // valid until the next call. False drops the packet.
    bool ProcessOnReceivePacket(unsigned char* rtp, int length, unsigned char*& out,
                                int& outLength);

private:
    static constexpr int kPacketBytes = 2000;

    [[maybe_unused]] int m_channel;  // the engine channel it converts for
    unsigned m_nextTimestamp = 0;
    unsigned char* m_packet;
    CSpeexDecoder* m_decoder = nullptr;

    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;
};

#endif
