#ifndef MEDIA_PACKAGE_SCRIPT_H
#define MEDIA_PACKAGE_SCRIPT_H

#include <cstdint>
#include <string>
#include <vector>

#include "Common/BrenSessionCommon/videobuffer/CDataPackage.h"
#include "Common/BrenSessionCommon/videobuffer/CDropBuffer.h"

// Send-buffer scenarios written as short scripts of frames, and the media PDUs they stand for,
// encoded the way the sessions encode them, so that every package is made by CreatePackage
// from real bytes. Every package of a script carries its ordinal (1, 2, ...) in the last four
// bytes of its PDU, so a queue can be named by the ordinals it holds whatever sequence numbers
// the package kind gives.
//
// Tokens, separated by blanks:
//   F          one frame of data flag F in one package (a new timestamp for video)
//   F/k        a frame of k packages          F/k-  the same without its last package
//   FxN        N such frames (also F/kxN)     F=    one closing package repeating the
//                                                   previous package's timestamp (video)
//   s          the front package is sent      S     every queued package is sent
//   AN         DropAllFrame(N)                PN    the P-frame drop with N
//   Z          the video P0/P1 drop           |     where the part under test begins
namespace mediascript {

enum class Kind { Video, Sharing, MediaPlay };

struct Step {
    enum Action { PUSH, SEND_FRONT, SEND_ALL, DROP_ALL_FRAME, DROP_P_FRAME, DROP_P0P1, MARK };
    Action action = PUSH;
    unsigned flag = 0;
    unsigned index = 0;  // within its frame
    unsigned count = 1;  // packages of its frame
    bool last = true;
    uint32_t timestamp = 0;
    uint32_t ordinal = 0;
    int n = 0;
};

std::vector<Step> Parse(const std::string& script);

// The encoded session application-data PDU of one pushed package.
std::string EncodedPdu(Kind kind, const Step& step);
// The bytes of a video PDU with the RTP fields given.
std::string VideoPdu(unsigned flag, bool marker, uint16_t sequence, uint32_t timestamp,
                     uint32_t ordinal = 0);

// Through the kind's CreatePackage; null when it gives none.
CDataPackage* MakePackage(Kind kind, const Step& step);
CDataPackage* MakePackage(Kind kind, const std::string& pdu, unsigned flag);

uint32_t OrdinalOf(const CDataPackage* package);
// The ordinals queued, front first, runs joined: "1-3,7". Empty for an empty queue.
std::string Ordinals(const CDropBuffer& buffer);

}  // namespace mediascript

#endif
