// Feeds arbitrary bytes to the audio component's receive path: forwarded audio packets,
// floor-control PDUs, roster, status and channel updates, in any order, over an engine that
// checks every packet handed to it for play. Nothing may read outside what arrived, and each
// packet played must be the header and the payload the word announced.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "AcceptingSession.h"
#include "Common/BrenSessionCommon/CUpdateChannel.h"
#include "Common/BrenSessionCommon/CUpdateSessRoster.h"
#include "conference/Audio_mac/CAudio.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

class CheckingEngine : public IBVKVoiceEngine {
public:
    bool Init(IBVKVoiceEngineSink*) override { return true; }
    void UnInit() override {}
    bool GetRecordDeviceNum(int&) override { return false; }
    bool GetRecordDeviceName(int, char*) override { return false; }
    bool SetRecordDevice(int) override { return false; }
    bool GetPlayoutDeviceNum(int&) override { return false; }
    bool GetPlayoutDeviceName(int, char*) override { return false; }
    bool SetPlayoutDevice(int) override { return false; }
    bool StartSend(BVKVoeCodec, int, bool) override { return true; }
    void StopSend() override {}
    bool CreatePlayChannel(int& channel) override {
        channel = m_next++;
        return true;
    }
    bool ReceivedRTPPacket(int channel, unsigned char* rtp, int length) override {
        Check(channel >= 0 && channel < m_next && length >= 12 && length <= 1152);
        Check((rtp[0] & 0x10) == 0);
        volatile unsigned char last = rtp[length - 1];
        (void)last;
        return true;
    }
    void DestroyPlayChannel(int) override {}
    bool StartPlay(int channel) override { return channel >= 0 && channel < m_next; }
    void StopPlay(int) override {}
    bool SetVolume(bool, int) override { return false; }
    bool GetVolume(bool, int&) override { return false; }
    bool SetAudioProcessStatus(BVKVoeAudioProcessType, bool) override { return true; }
    bool GetAudioProcessStatus(BVKVoeAudioProcessType, bool&) override { return false; }

private:
    int m_next = 0;
};


uint32_t Word(const uint8_t* at) {
    return (uint32_t(at[0]) << 24) | (at[1] << 16) | (at[2] << 8) | at[3];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 14) return 0;
    AcceptingSession session;
    CAudio audio(new CheckingEngine);
    audio.Attach(&session);
    audio.OnEnrollConfirm(0, CBrenSID(0x01002305), CBrenSID(), CBrenSID());
    // Records: a kind byte, a two-byte length, then that many bytes (cut at the end).
    size_t at = 0;
    while (at + 3 <= size) {
        const uint8_t kind = data[at] % 5;
        size_t length = (size_t(data[at + 1]) << 8) | data[at + 2];
        at += 3;
        if (length > size - at) length = size - at;
        // Each record in a buffer of its own length, so that ASan sees a read past it.
        std::vector<unsigned char> bytes(data + at, data + at + length);
        at += length;
        unsigned char* body = bytes.empty() ? nullptr : bytes.data();
        const unsigned count = static_cast<unsigned>(bytes.size());
        switch (kind) {
            case 0:
                audio.OnReceiveData(CBrenSID(), voip_Speaker_Channel_id, DP_HIGH, 3, count, body);
                break;
            case 1:
                audio.OnReceiveData(CBrenSID(), CBrenSID(), DP_HIGH, 1, count, body);
                break;
            case 2:
                if (count >= 9) {
                    CUpdateSessRoster update(
                        static_cast<CUpdateType>(body[8] % 3),
                        CSessRosterInfo(CBrenSID(Word(body)), Word(body + 4), CRtString()));
                    audio.OnRosterUpdate(1, &update);
                }
                break;
            case 3:
                if (count >= 8)
                    audio.OnUserStatus(CBrenSID(), CBrenSID(Word(body)), 0, Word(body + 4));
                break;
            default:
                if (count >= 6) {
                    CBrenChannel channel(CBrenSID(Word(body)), CBrenSID(), body[4],
                                         body[5] & 1 ? "def_channel_all" : "other", 0);
                    CUpdateChannel update(channel, static_cast<CUpdateType>(body[5] >> 1 & 3));
                    audio.OnChannelUpdate(1, &update);
                }
                break;
        }
    }
    for (int slot = 0; slot < 3; ++slot) Check(audio.PlaySlot(slot).m_channelId < 3);
    audio.Detach(0);
    return 0;
}
