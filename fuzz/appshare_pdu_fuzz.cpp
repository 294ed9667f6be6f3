// Feeds arbitrary bytes to the application-sharing component as data received on its session:
// the first byte picks the sender (the controller, the viewed sharer, the session's node or a
// stranger) and the data flag, the rest is the PDU. The component views a share the whole
// time, so frame packets are reassembled and queued (the queue is held back and emptied every
// few inputs); it holds a share of its own with a controller, so actions and control commands
// reach that side too. Every PDU class also decodes the bytes directly, and what decodes must
// encode again to a prefix-equal copy.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "AcceptingSession.h"
#include "conference/AS/CAS.h"
#include "conference/AS/CAsActionPdu.h"
#include "conference/AS/CAsCommentPdu.h"
#include "conference/AS/CAsControlPdu.h"
#include "conference/AS/CAsFlashData264Pdu.h"
#include "conference/AS/CAsFlashHead264Pdu.h"
#include "conference/AS/CAsGrantCtrlPdu.h"
#include "conference/AS/CAsJoinChannelPdu.h"
#include "conference/AS/CAsNotifyPdu.h"
#include "conference/AS/CAsShareInfoPdu.h"
#include "conference/AS/CRtCodecQueue.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// A session that takes every send and keeps nothing but the component's sink; what is sent
// must have bytes, and every option reads as 0.
class NullSession : public AcceptingSession {
public:
    int OpenWith(ISessionClientSink* aSink) override {
        sink = aSink;
        return 0;
    }
    int SendData(const CBrenSID&, DATA_Priority, unsigned int, unsigned int aLength,
                 unsigned char* aData) override {
        Check(aData && aLength > 0);
        return 0;
    }
    int GetOption(unsigned int, void* aValue) override {
        *static_cast<int*>(aValue) = 0;
        return 0;
    }

    ISessionClientSink* sink = nullptr;
};

// A sink that checks what it is handed and keeps nothing.
class CheckingSink : public IASSink {
public:
    void OnStartDeskTop_Browser() override {}
    void OnStopDeskTop_Browser() override {}
    void OnInitialize_Browser(int aWidth, int aHeight) override {
        Check(aWidth > 0 && aHeight > 0);
    }
    void OnRecieveData_Browser(void* aData, int aLength, SendDataType) override {
        Check(aData && aLength > 0);
    }
    void OnApplyDeskTopControl(bool) override {}
    void OnApplyDeskTopControlRqst(unsigned int) override {}
    void PushKeybMouseData2UI(_tagActionNode* aAction) override {
        unsigned char copy[24];
        std::memcpy(copy, aAction->m_bytes, sizeof(copy));
    }
    void OnApplyDeskTopGrantCtrlRqst() override {}
    void OnCancleApplyDeskTopCtrlRqst() override {}
    void OnApplyCancleCtrl() override {}
    void OnAdmissionControl(int) override {}
    void OnAsSharefailure(int) override {}
    void OnDecodeMode_Browser(bool) override {}
};

CBrenSID User(unsigned int aNode) { return CBrenSID(CBrenSID::TYPE_NONE, 7, aNode, 5, 0); }

const CBrenSID kSelf = User(0x10);
const CBrenSID kSharer = User(0x20);
const CBrenSID kController = User(0x30);
const CBrenSID kStranger = User(0x40);
const CBrenSID kServer(CBrenSID::TYPE_NONE, 7, 0, 0, 0);

struct Fixture {
    NullSession session;
    CheckingSink sink;
    CAS as;

    void Receive(const CBrenSID& aSrc, unsigned int aFlag, const unsigned char* aData,
                 size_t aLength) {
        std::string bytes(reinterpret_cast<const char*>(aData), aLength);
        session.sink->OnReceiveData(
            aSrc, kSelf, DP_LOW, aFlag, static_cast<unsigned int>(aLength),
            aLength ? reinterpret_cast<unsigned char*>(&bytes[0]) : nullptr);
    }
    template <typename Pdu>
    void Receive(const CBrenSID& aSrc, const Pdu& aPdu) {
        CRtString bytes;
        aPdu.Encode(bytes);
        Receive(aSrc, 2, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }

    // Viewing kSharer's share, while its own share runs under kController.
    void Prepare() {
        as.SetSink(&sink);
        as.SetHardDecodeSuport(false);
        CBrenRosterInfo own;
        own.SetUserId(kSelf);
        as.SetUserInfo(own);
        as.Attach(&session);
        session.sink->OnEnrollConfirm(0, kSelf, kServer, kServer);
        const CUpdateSessRoster roster[] = {
            CUpdateSessRoster(UPDATE_TYPE_ADD, CSessRosterInfo(kSharer, 0, CRtString())),
            CUpdateSessRoster(UPDATE_TYPE_ADD, CSessRosterInfo(kController, 0, CRtString()))};
        session.sink->OnRosterUpdate(2, roster);
        Receive(kServer, CAsShareInfoPdu(kServer.GetBuffer(), 2));
        Receive(kController, CAsControlPdu(5, 0, 1, CRtString(), 0, 0));
        as.ApplyControlRsp(kController.GetBuffer(), true);
        Receive(kSharer, CAsNotifyPdu(0, kSharer, 18));
        CRtCodecQueue::GetInstance()->Abort();
    }
};

template <typename Pdu>
void DecodesAndEncodesAgain(const uint8_t* aData, size_t aSize) {
    Pdu pdu;
    if (!pdu.Decode(aData, static_cast<unsigned int>(aSize))) return;
    CRtString again;
    if (pdu.Encode(again))
        Check(again.size() <= aSize && std::memcmp(again.data(), aData, again.size()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1 << 20)) return 0;
    static Fixture* fixture = [] {
        Fixture* made = new Fixture;
        made->Prepare();
        return made;
    }();
    static unsigned int inputs = 0;
    const CBrenSID sources[] = {kController, kSharer, kServer, kStranger};
    const unsigned int flags[] = {2, 13, 14, 2};
    const CBrenSID& source = sources[data[0] & 3];
    fixture->Receive(source, flags[(data[0] >> 2) & 3], data + 1, size - 1);
    if (++inputs % 64 == 0) CRtCodecQueue::GetInstance()->Reset();

    const uint8_t* pdu = data + 1;
    const size_t length = size - 1;
    DecodesAndEncodesAgain<CAsShareInfoPdu>(pdu, length);
    DecodesAndEncodesAgain<CAsActionPdu>(pdu, length);
    DecodesAndEncodesAgain<CAsControlPdu>(pdu, length);
    DecodesAndEncodesAgain<CAsNotifyPdu>(pdu, length);
    DecodesAndEncodesAgain<CAsJoinChannelPdu>(pdu, length);
    DecodesAndEncodesAgain<CAsGrantCtrlPdu>(pdu, length);
    DecodesAndEncodesAgain<CAsFlashHead264Pdu>(pdu, length);
    CAsCommentPdu comment;
    comment.Decode(pdu, static_cast<unsigned int>(length));
    CAsFlashData264Pdu packet;
    if (packet.Decode(pdu, static_cast<unsigned int>(length)))
        Check(packet.GetAvailableLength() == length - 14 && packet.GetPayload() == pdu + 14);
    return 0;
}
