// Feeds arbitrary bytes to the reliable TCP PDU parser as a receiver does, in deliveries whose
// size the first byte chooses. Every PDU taken off the stream is encoded again and must give
// back exactly the bytes it was read from; the parser may never hold more than it was given.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "util/network/RtConnRlbTcpPduParser.h"

namespace {
typedef CRtConnRlbTcpPduParser Parser;

template <class Pdu>
std::string Encode(Pdu& pdu) {
    CRtMessageBlock block(CRtConnRlbTcpPduBase::GetFixLength(pdu.GetType()));
    pdu.Encode(block);
    return block.FlattenChained();
}

std::string EncodeUnit(Parser::Unit& unit) {
    switch (unit.kind) {
        case Parser::KIND_CONN_REQ:
            return Encode(unit.connReq);
        case Parser::KIND_CONN_RESP:
            return Encode(unit.connResp);
        case Parser::KIND_DISCONN:
            return std::string(1, static_cast<char>(CRtConnRlbTcpPduBase::TYPE_DISCONN));
        case Parser::KIND_KEEPALIVE:
            return Encode(unit.keepalive);
        case Parser::KIND_RTT:
            return Encode(unit.rtt);
        case Parser::KIND_DATA:
            return Encode(unit.data);
        case Parser::KIND_DATA_HEAD:
            break;
    }
    return std::string();
}

void Check(bool ok) {
    if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // 0 delivers the rest whole; otherwise pieces of 1 to 31 bytes.
    size_t piece = data[0] % 32;
    const char* stream = reinterpret_cast<const char*>(data + 1);
    size_t length = size - 1;

    Parser parser;
    Parser::Unit unit;
    size_t given = 0;
    size_t pduStart = 0;
    while (given < length) {
        size_t n = piece == 0 ? length - given : std::min(piece, length - given);
        CRtMessageBlock block(static_cast<unsigned>(n), stream + given, 0,
                              static_cast<unsigned>(n));
        given += n;
        if (parser.Append(block) != RT_OK) return 0;
        RtResult rv;
        while ((rv = parser.Parse(unit)) == RT_OK) {
            Check(parser.GetBufferedLength() <= given);
            if (unit.kind == Parser::KIND_DATA_HEAD) continue;
            size_t consumed = given - parser.GetBufferedLength();
            std::string again = EncodeUnit(unit);
            Check(again.size() == consumed - pduStart);
            Check(memcmp(again.data(), stream + pduStart, again.size()) == 0);
            pduStart = consumed;
        }
        if (rv != RT_ERROR_PARTIAL_DATA) return 0;
    }
    return 0;
}
