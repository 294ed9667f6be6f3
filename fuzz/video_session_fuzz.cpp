// Feeds arbitrary bytes to the video session as received session data: package creation and
// the per-channel loss log. The first byte chooses the data flag (video and others), one of
// four channels, and whether that channel is removed first. The session must hand the bytes
// to its component unchanged, and know no more channels than the input could name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Common/BrenSessionCommon/CUpdateChannel.h"
#include "util/confcli/CConfVideoSession.h"
#include "util/confcli/CConference.h"

#include "NullConferenceSink.h"

namespace {

// Checks that every delivery carries the bytes the input gave.
class CheckingSessionSink : public ISessionClientSink {
public:
    void OnEnrollConfirm(int, const CBrenSID&, const CBrenSID&, const CBrenSID&) override {}
    void OnDetach(int) override {}
    void OnRosterUpdate(unsigned int, const CUpdateSessRoster*) override {}
    void OnUpdateResource(unsigned int, const CUpdateResource*) override {}
    void OnChannelUpdate(unsigned int, const CUpdateChannel*) override {}
    void OnUserStatus(const CBrenSID&, const CBrenSID&, unsigned int, unsigned int) override {}
    void OnReceiveData(const CBrenSID&, const CBrenSID&, DATA_Priority, unsigned int aDataFlag,
                       unsigned int aLength, unsigned char* aData) override {
        if (aDataFlag != expectedFlag || aLength != expectedLength ||
            (aLength && memcmp(aData, expected, aLength) != 0))
            abort();
        ++deliveries;
    }
    void OnQueryUserID(const CBrenSID&, const CBrenSID&) override {}

    const unsigned char* expected = nullptr;
    unsigned expectedLength = 0;
    unsigned expectedFlag = 0;
    unsigned long deliveries = 0;
};

struct World {
    World()
        : conference(new CConference("fuzz-video", CCmUserID(1, 1), 100, &conferenceSink)),
          session(new CConfVideoSession(*conference, CSessionKey(RT_SESS_TYPE_VIDEO, 1))) {
        conference->AddReference();
        session->AddReference();
        session->OpenWith(&sink);
    }

    NullConferenceSink conferenceSink;
    CheckingSessionSink sink;
    CConference* conference;
    CConfVideoSession* session;
};

const unsigned kChannels = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World* world = new World;
    if (size < 1 || size > 0xFFFFu) return 0;
    const unsigned flag = 5 + (data[0] & 0x07);  // 5 to 12: the video flags and neighbours
    const CBrenSID channel(CBrenSID::IType(2), 5, 100 + ((data[0] >> 3) & 0x03), 1, 0);
    if (data[0] & 0x20) {
        CUpdateChannel removal(CBrenChannel(channel, CBrenSID(), 5, "", 0), UPDATE_TYPE_DELETE);
        world->session->OnChannelUpdate(1, &removal);
    }
    // The bytes lie in memory of exactly their size, so any read past them is caught.
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[size - 1 ? size - 1 : 1]);
    memcpy(bytes.get(), data + 1, size - 1);
    CheckingSessionSink& sink = world->sink;
    sink.expected = bytes.get();
    sink.expectedLength = static_cast<unsigned>(size - 1);
    sink.expectedFlag = flag;
    const unsigned long before = sink.deliveries;
    world->session->OnReceiveData(CBrenSID(CBrenSID::IType(2), 5, 11, 1, 0), channel, DP_NORMAL,
                                  flag, static_cast<unsigned>(size - 1), bytes.get());
    if (sink.deliveries != before + 1) abort();
    if (world->session->KnownChannels() > kChannels) abort();
    return 0;
}
