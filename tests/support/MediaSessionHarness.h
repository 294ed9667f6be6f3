#ifndef MEDIA_SESSION_HARNESS_H
#define MEDIA_SESSION_HARNESS_H

#include <cstdint>
#include <string>
#include <vector>

#include "Common/BrenSessionCommon/CBrenSvrSessionCreateIndicatePdu.h"
#include "support/ConferenceHarness.h"

// An enrolled conference whose audio session has asked for the data connection, as the
// audio component's enrolment does, with one media session enrolled beside it. Media frames go
// on the command connection's direct path, a fake that refuses sends while `Refuse()` holds and
// reports that it can send again on `Accept()`. Every call into the session runs on the
// conference's thread.
class MediaSessionHarness {
public:
    static CSessionKey AudioKey() { return CSessionKey(RT_SESS_TYPE_VOIP_PC, 1); }
    static CBrenSID MediaUser() { return CBrenSID(CBrenSID::IType(2), 5, 20, 1, 0); }
    static CBrenSID Channel(unsigned aSeq) { return CBrenSID(CBrenSID::IType(2), 5, aSeq, 7, 0); }

    explicit MediaSessionHarness(const CSessionKey& aKey) : key(aKey) {
        h.JoinToEnrolled();
        Indicate(AudioKey());
        ISessionClient* audio = h.sink.sessions.back();
        h.Run([&] {
            audio->OpenWith(&audioSink);
            audio->Enroll(0, nullptr, CSessRosterInfo(), 0);
        });
        Indicate(key);
        session = h.sink.sessions.back();
        h.Run([&] {
            hold = static_cast<CConfSession*>(session);
            session->OpenWith(&sink);
            session->Enroll(0, nullptr, CSessRosterInfo(), 0);
        });
        h.Deliver(TestConfServerPdu::BuildSessionEnrollResponse(
            ConferenceHarness::Server(), ConferenceHarness::Node(), key, MediaUser(), 0));
    }
    ~MediaSessionHarness() {
        h.Run([&] { hold = nullptr; });
        h.Release();
    }

    bool Enrolled() {
        return h.Get<int>([&] { return static_cast<CConfSession*>(session)->GetStatus(); }) ==
               SESSION_STATUS_ENROLLED;
    }
    int Send(const CBrenSID& aDest, unsigned aFlag, std::string aBytes) {
        return h.Get<int>([&] {
            return session->SendData(aDest, DP_NORMAL, aFlag, static_cast<unsigned>(aBytes.size()),
                                     reinterpret_cast<unsigned char*>(&aBytes[0]));
        });
    }
    void Refuse() { h.command.sendResult = RT_ERROR_PARTIAL_DATA; }
    void Accept() {
        h.command.sendResult = RT_OK;
        h.Run([&] { h.command.CanSendAgain(); });
    }
    // The payloads of the session data sent so far, oldest first: of one data flag, or with
    // aFlag 0 of all.
    std::vector<std::string> SentPayloads(unsigned aFlag = 0) {
        return SentPayloads(aFlag, aFlag ? aFlag : ~0u);
    }
    std::vector<std::string> SentPayloads(unsigned aLowFlag, unsigned aHighFlag) {
        std::vector<std::string> payloads;
        for (const conftest::SentBlock& b : h.command.Sent()) {
            CBrenSID src, dst;
            unsigned flag = 0;
            CRtString payload;
            if (b.Type() != 209 ||
                !TestConfServerPdu::ParseApplicationData(b.bytes, src, dst, flag, payload))
                continue;
            if (flag >= aLowFlag && flag <= aHighFlag) payloads.push_back(payload);
        }
        return payloads;
    }

    // The last four bytes of a payload: the ordinal a test gives each packet.
    static uint32_t OrdinalOf(const std::string& aPayload) {
        uint32_t value = 0;
        for (size_t i = aPayload.size(); i > aPayload.size() - 4; --i)
            value = value << 8 | static_cast<unsigned char>(aPayload[i - 1]);
        return value;
    }
    std::vector<uint32_t> SentOrdinals(unsigned aLowFlag, unsigned aHighFlag) {
        std::vector<uint32_t> ordinals;
        for (const std::string& p : SentPayloads(aLowFlag, aHighFlag))
            ordinals.push_back(OrdinalOf(p));
        return ordinals;
    }
    static void PutLe32(std::string& aOut, uint32_t aValue) {
        for (int i = 0; i < 4; ++i) aOut += static_cast<char>(aValue >> (8 * i));
    }
    static void PutBe(std::string& aOut, uint32_t aValue, int aBytes) {
        for (int i = aBytes - 1; i >= 0; --i) aOut += static_cast<char>(aValue >> (8 * i));
    }
    // A sharing package: the component's two leading words, the frame's package count and this
    // package's index, then the ordinal.
    static std::string SharingPayload(unsigned aCount, unsigned aIndex, uint32_t aOrdinal) {
        std::string payload;
        PutLe32(payload, 0x5A5A0001);
        PutLe32(payload, 0);
        payload += static_cast<char>(aCount);
        payload += static_cast<char>(aIndex);
        PutLe32(payload, aOrdinal);
        return payload;
    }
    // A video packet: the audio/video PDU type byte, then RTP with the marker bit, sequence and
    // timestamp given, then the ordinal.
    static std::string VideoPayload(bool aMarker, uint16_t aSequence, uint32_t aTimestamp,
                                    uint32_t aOrdinal) {
        std::string payload;
        payload += static_cast<char>(14);
        payload += static_cast<char>(0x80);
        payload += static_cast<char>((aMarker ? 0x80 : 0) | 96);
        PutBe(payload, aSequence, 2);
        PutBe(payload, aTimestamp, 4);
        PutBe(payload, 0x11223344, 4);
        PutLe32(payload, aOrdinal);
        return payload;
    }

    CSessionKey key;
    conftest::RecordingSessionSink audioSink;  // outlive the conference
    conftest::RecordingSessionSink sink;
    ConferenceHarness h;
    ISessionClient* session = nullptr;
    CRtAutoPtr<CConfSession> hold;  // keeps the session past its detach

private:
    void Indicate(const CSessionKey& aKey) {
        h.Deliver(TestConfServerPdu::Encode(CBrenSvrSessionCreateIndicatePdu(
            ConferenceHarness::Server(), ConferenceHarness::Node(), ConferenceHarness::TopServer(),
            ConferenceHarness::Node(11), aKey, "", CBrenSID(), CBrenSID(), CBrenSID())));
    }
};

#endif
