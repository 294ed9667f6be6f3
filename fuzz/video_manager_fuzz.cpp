// Drives the video manager's receive path with what a session and its peers can send: received
// PDUs (video data, video parameters, initial parameters, anything else), channel updates of
// every type and resource updates of the three kept types, mixed with the application's
// channel operations. One manager lives for the whole run, enrolled over a session that
// accepts everything; channel ids come from a small set, so the decoder threads stay few, and
// each input removes what it added. Nothing may crash, hang or read outside its bytes.
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "AcceptingSession.h"
#include "conference/Video/CVideoManager.h"

namespace {

const unsigned kOwn = 0x07400103, kOther = 0x07400205, kServer = 0x07200100;
const unsigned kChannels[] = {0x07500300, 0x07500400, 0x07500500, 0x07400200};


class QuietSink : public IVideoSink {
public:
    void OnVideoData(const unsigned char*, int, int) override {}
    void OnOpenVideo(int) override {}
    void OnNewVideo(unsigned long, unsigned long) override {}
    void OnVideoClose(unsigned long) override {}
    void OnDeviceUpdate(unsigned long, unsigned long, int) override {}
    void OnResolutionChanged(unsigned long, int, int) override {}
    void OnChangeResolution(unsigned long, int, int) override {}
    void OnChannelLiveUpdate(unsigned long, int) override {}
    void OnSendTo323Channel(unsigned long, int) override {}
    void OnSendMyVideoTo323(int) override {}
    void OnEnrollCompleted() override {}
    void OnChannelPauseUpdate(unsigned long, int) override {}
};

CVideoManager& Manager() {
    static AcceptingSession* session = new AcceptingSession;
    static QuietSink* sink = new QuietSink;
    static CVideoManager* manager = [] {
        CVideoManager* made = new CVideoManager;
        CBrenRosterInfo me;
        me.SetUserId(CBrenSID(kOwn));
        made->SetUserInfo(me);
        made->SetSink(sink);
        made->Attach(session);
        made->OnEnrollConfirm(0, CBrenSID(kOwn), CBrenSID(kServer), CBrenSID(kServer));
        made->BeginRecord(true);
        return made;
    }();
    return *manager;
}

// Reads the input front to back; a short read gives zeros and ends the run.
class Reader {
public:
    Reader(const uint8_t* aData, size_t aSize) : m_data(aData), m_size(aSize) {}
    bool More() const { return m_at < m_size; }
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    uint32_t Word() { return Byte() | Byte() << 8 | Byte() << 16 | uint32_t(Byte()) << 24; }
    std::vector<unsigned char> Bytes(size_t aMax) {
        const size_t length = std::min<size_t>(Byte() | Byte() << 8, aMax);
        const size_t available = std::min(length, m_size - std::min(m_at, m_size));
        std::vector<unsigned char> bytes(m_data + m_at, m_data + m_at + available);
        m_at += available;
        return bytes;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

unsigned Owner(uint8_t aPick) {
    static const unsigned kOwners[] = {kOwn, kOther, kServer, 0};
    return kOwners[aPick & 3];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CVideoManager& manager = Manager();
    Reader in(data, size);
    std::set<unsigned> added;
    while (in.More()) {
        const uint8_t op = in.Byte();
        const unsigned channel = kChannels[(op >> 3) & 3];
        switch (op & 7) {
            case 0: {  // a received PDU; its own copy, so a read past it is caught
                std::vector<unsigned char> bytes = in.Bytes(4096);
                manager.OnReceiveData(CBrenSID(Owner(op >> 5)), CBrenSID(channel), DP_HIGH, op >> 7,
                                      static_cast<unsigned>(bytes.size()),
                                      bytes.empty() ? nullptr : bytes.data());
                break;
            }
            case 1: {  // a channel update
                const uint8_t action = in.Byte();
                const uint8_t kind = in.Byte() & 1 ? 5 : in.Byte();
                CUpdateChannel update(CBrenChannel(CBrenSID(channel), CBrenSID(Owner(action >> 4)),
                                                   kind, "cam", in.Word()),
                                      static_cast<CUpdateType>(action & 7));
                update.m_requester = CBrenSID(Owner(action >> 6));
                if ((action & 7) == UPDATE_TYPE_ADD) added.insert(channel);
                manager.OnChannelUpdate(1, &update);
                break;
            }
            case 2: {  // a resource update
                static const unsigned kTypes[] = {22, 24, 33, 27};
                const uint8_t pick = in.Byte();
                CBrenResource resource;
                resource.m_type = static_cast<RESOURCE_TYPE>(kTypes[pick & 3]);
                resource.SetValue(pick & 4 ? channel : in.Word());
                resource.m_ownerId = Owner(pick >> 3);
                resource.m_value2 = (pick >> 5) & 1;
                CUpdateResource update(static_cast<CUpdateType>((pick >> 6) & 3), resource);
                manager.OnUpdateResource(1, &update);
                break;
            }
            case 3:
                manager.OpenVideo(channel);
                break;
            case 4:
                manager.CloseVideo(channel);
                break;
            case 5:
                manager.SetVideoSync(channel, op >> 5 & 1);
                break;
            case 6:
                manager.SetLiveVideo(channel, op >> 5 & 1);
                break;
            default:
                manager.RemoveLocalChannel(channel);
                break;
        }
    }
    for (unsigned channel : added) {
        CUpdateChannel remove(CBrenChannel(CBrenSID(channel), CBrenSID(kOther), 5, "", 0),
                              UPDATE_TYPE_DELETE);
        manager.OnChannelUpdate(1, &remove);
    }
    for (unsigned type : {24u, 33u}) {
        CBrenResource resource;
        resource.m_type = static_cast<RESOURCE_TYPE>(type);
        CUpdateResource remove(UPDATE_TYPE_DELETE, resource);
        manager.OnUpdateResource(1, &remove);
    }
    return 0;
}
