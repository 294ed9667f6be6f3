/*
 * Turns a script into steps, steps into encoded session PDUs, and PDUs into packages, then reads
 * the ordinals back from a queue. Parse numbers each pushed package; EncodedPdu lays out the bytes
 * for its kind, and MakePackage hands them to that kind's CreatePackage. Writer and reader share
 * one rule: the ordinal is the last four bytes of the PDU, low byte first, so nothing may be
 * appended after it. Ordinals depends on that, and on numbering that starts at 1.
 */
#include "support/MediaPackageScript.h"

#include <sstream>
#include <stdexcept>

#include "Common/BrenSessionCommon/CBrenSvrSessApplicationData.h"
#include "Common/BrenSessionCommon/videobuffer/CASPackage.h"
#include "Common/BrenSessionCommon/videobuffer/CMPPackage.h"
#include "Common/BrenSessionCommon/videobuffer/CVideoPackage.h"

namespace mediascript {

namespace {

const uint32_t kFirstTimestamp = 1000;

void PutLe32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

void PutBe(std::string& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// One length check covers both failures: a refused encode leaves bytes empty, and a partial one
// comes out short. Either way it throws, so a test never goes on with a damaged PDU.
std::string Encode(unsigned flag, const std::string& payload) {
    CRtMessageBlock data(static_cast<unsigned>(payload.size()), payload.data(), 0,
                         static_cast<unsigned>(payload.size()));
    CBrenSvrSessApplicationData pdu(CBrenSID(0x01200101), CBrenSID(0x01500201), DP_NORMAL, flag,
                                    data);
    CRtMessageBlock block(pdu.GetLength());
    std::string bytes;
    if (pdu.Encode(block) == RT_OK) bytes = block.FlattenChained();
    if (bytes.size() != CBrenSvrPduBase::HEADER_LENGTH + payload.size())
        throw std::logic_error("the session PDU did not encode whole");
    return bytes;
}

// Received bytes in memory of exactly their size, as a package is made of them.
class Held {
public:
    explicit Held(const std::string& bytes)
        : m_bytes(bytes),
          m_block(static_cast<unsigned>(m_bytes.size()), m_bytes.data(), 0,
                  static_cast<unsigned>(m_bytes.size())) {}
    CRtMessageBlock& Block() { return m_block; }

private:
    // Must stay declared before m_block: members are initialised in this order, and the block is
    // built from this string's data pointer.
    std::string m_bytes;
    CRtMessageBlock m_block;
};

}  // namespace

// Timestamp and ordinal run on through the whole script, and only pushed packages use them up.
// "1/2 s 2" gives ordinals 1 and 2 at timestamp 1000, a send, then ordinal 3 at 1001.
std::vector<Step> Parse(const std::string& script) {
    std::vector<Step> steps;
    std::istringstream in(script);
    std::string token;
    uint32_t timestamp = kFirstTimestamp;
    uint32_t ordinal = 0;
    while (in >> token) {
        Step step;
        char head = token[0];
        if (head == '|') {
            step.action = Step::MARK;
            steps.push_back(step);
            continue;
        }
        if (head == 's' || head == 'S') {
            step.action = head == 's' ? Step::SEND_FRONT : Step::SEND_ALL;
            steps.push_back(step);
            continue;
        }
        if (head == 'A' || head == 'P' || head == 'Z') {
            step.action = head == 'A'   ? Step::DROP_ALL_FRAME
                          : head == 'P' ? Step::DROP_P_FRAME
                                        : Step::DROP_P0P1;
            step.n = head == 'Z' ? 0 : std::stoi(token.substr(1));
            steps.push_back(step);
            continue;
        }
        size_t at = 0;
        step.flag = std::stoul(token, &at);
        std::string rest = token.substr(at);
        // The timestamp has already moved past the last frame, so one less repeats it: after a
        // first frame at 1000 it stands at 1001, and this package gets 1000. It isn't advanced
        // here, so the next frame still gets 1001. The Step defaults make this a whole frame of
        // one package.
        if (rest == "=") {
            step.timestamp = timestamp - 1;
            step.ordinal = ++ordinal;
            steps.push_back(step);
            continue;
        }
        unsigned packages = 1;
        unsigned repeat = 1;
        bool incomplete = false;
        // Taken off first because it ends the token, after any count or repeat; "1/3x2-" therefore
        // cuts short both frames.
        if (!rest.empty() && rest.back() == '-') {
            incomplete = true;
            rest.pop_back();
        }
        if (!rest.empty() && rest[0] == '/') {
            // The number is read from behind the slash, so at doesn't count the slash; the 1 added
            // below skips it.
            packages = std::stoul(rest.substr(1), &at);
            rest = rest.substr(1 + at);
        }
        if (!rest.empty() && rest[0] == 'x') {
            repeat = std::stoul(rest.substr(1), &at);
            rest = rest.substr(1 + at);
        }
        if (!rest.empty()) throw std::invalid_argument("bad frame token " + token);
        for (unsigned r = 0; r < repeat; ++r) {
            // A cut frame keeps its full count: "1/3-" pushes indexes 0 and 1 with count 3,
            // neither marked last. "1-" pushes nothing but still uses up a timestamp.
            unsigned pushed = incomplete ? packages - 1 : packages;
            for (unsigned i = 0; i < pushed; ++i) {
                Step package = step;
                package.index = i;
                package.count = packages;
                package.last = i + 1 == packages;
                package.timestamp = timestamp;
                package.ordinal = ++ordinal;
                steps.push_back(package);
            }
            ++timestamp;
        }
    }
    return steps;
}

std::string VideoPdu(unsigned flag, bool marker, uint16_t sequence, uint32_t timestamp,
                     uint32_t ordinal) {
    std::string payload;
    payload += static_cast<char>(14);    // the audio/video PDU type of video data
    payload += static_cast<char>(0x80);  // RTP version 2
    // The marker is the top bit over payload type 96: 0xE0 with it, 0x60 without.
    payload += static_cast<char>((marker ? 0x80 : 0) | 96);
    PutBe(payload, sequence, 2);
    PutBe(payload, timestamp, 4);
    PutBe(payload, 0x11223344, 4);  // SSRC
    PutLe32(payload, ordinal);
    return Encode(flag, payload);
}

std::string EncodedPdu(Kind kind, const Step& step) {
    std::string payload;
    switch (kind) {
        case Kind::Video:
            // Returns here because VideoPdu appends the ordinal itself; the other kinds share the
            // append after the switch. The sequence is the ordinal's low 16 bits and wraps after
            // 65535, while the ordinal stays whole.
            return VideoPdu(step.flag, step.last, static_cast<uint16_t>(step.ordinal),
                            step.timestamp, step.ordinal);
        case Kind::Sharing:
            PutLe32(payload, 0x5A5A0001);  // the sharing PDU's two leading words, unread here
            PutLe32(payload, 0);
            payload += static_cast<char>(step.count);
            payload += static_cast<char>(step.index);
            break;
        case Kind::MediaPlay:
            PutLe32(payload, 0x4D500001);  // the player PDU's two leading words, unread here
            PutLe32(payload, 0);
            PutLe32(payload, step.ordinal);  // sequence identifier
            // Zero filler that puts the index at offset 24 of the payload and the last-package
            // word at 28.
            payload += std::string(12, '\0');
            PutLe32(payload, step.index);
            PutLe32(payload, step.last ? 1 : 0);
            break;
    }
    PutLe32(payload, step.ordinal);
    return Encode(step.flag, payload);
}

CDataPackage* MakePackage(Kind kind, const std::string& pdu, unsigned flag) {
    // Lives only for this call, as does the block passed to CreatePackage.
    Held held(pdu);
    switch (kind) {
        case Kind::Video:
            return CVideoPackage::CreatePackage(DP_NORMAL, flag, held.Block());
        case Kind::Sharing:
            return CASPackage::CreatePackage(DP_NORMAL, flag, held.Block());
        case Kind::MediaPlay:
            return CMPPackage::CreatePackage(DP_NORMAL, flag, held.Block());
    }
    return nullptr;
}

// The step's flag goes into the PDU and to CreatePackage alike, so the two agree.
CDataPackage* MakePackage(Kind kind, const Step& step) {
    return MakePackage(kind, EncodedPdu(kind, step), step.flag);
}

// Needs at least four bytes of data. Flattening first makes the last four contiguous even if the
// package holds a chain; they are read from the highest down, so 02 01 00 00 gives 258.
uint32_t OrdinalOf(const CDataPackage* package) {
    std::string bytes = package->GetData()->FlattenChained();
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[bytes.size() - 4 + i]);
    return value;
}

// For a queue of 1, 2, 3, 7 the 7 doesn't follow 3, so "1-3" is written and a new run starts; the
// result is "1-3,7". Queue order is kept, so a repeated or earlier ordinal also starts a run: 3, 3
// gives "3,3".
std::string Ordinals(const CDropBuffer& buffer) {
    std::string out;
    uint32_t runStart = 0;
    uint32_t previous = 0;
    // A runStart of 0 means no run is open yet, which is why the first call writes nothing.
    auto close = [&]() {
        if (!runStart) return;
        if (!out.empty()) out += ",";
        out += std::to_string(runStart);
        if (previous != runStart) out += "-" + std::to_string(previous);
    };
    for (const CDataPackage* package : buffer.GetPackages()) {
        uint32_t ordinal = OrdinalOf(package);
        if (runStart && ordinal == previous + 1) {
            previous = ordinal;
            continue;
        }
        close();
        runStart = previous = ordinal;
    }
    // A run is written only when the next one begins, so the last is still open here.
    close();
    return out;
}

}  // namespace mediascript
