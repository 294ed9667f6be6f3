/*
 * Turns a message block into a file-transfer PDU: it reads the type, checks its range, creates the
 * class for it and lets that class read its fields from the same stream. The stream's state, not a
 * return value, decides whether the object is kept.
 */
#include "Common/apppdu/CFTPdu.h"

#include <new>

#include "Common/apppdu/CFTPduFileBlock.h"
#include "Common/apppdu/CFTPduFileStatus.h"
#include "Common/apppdu/CFTPduSearchFileRequest.h"
#include "Common/apppdu/CFTPduSearchFileResponse.h"
#include "Common/apppdu/CFTPduShareFileRequest.h"
#include "Common/apppdu/CFTPduShareFileResponse.h"

namespace {
const unsigned short kNoType = 4096;

CFTPdu* MakeByType(unsigned short type) {
    switch (type) {
        case CFTPduShareFileRequest::kType:
            return new (std::nothrow) CFTPduShareFileRequest;
        case CFTPduShareFileResponse::kType:
            return new (std::nothrow) CFTPduShareFileResponse;
        case CFTPduFileStatus::kType:
            return new (std::nothrow) CFTPduFileStatus;
        case CFTPduFileBlock::kType:
            return new (std::nothrow) CFTPduFileBlock;
        case CFTPduSearchFileRequest::kType:
            return new (std::nothrow) CFTPduSearchFileRequest;
        case CFTPduSearchFileResponse::kType:
            return new (std::nothrow) CFTPduSearchFileResponse;
        default:
            return nullptr;
    }
}

// Relies on the six types being contiguous, 4097 to 4102; a type added at either end needs this
// range and the switch changed together.
bool IsKnownType(unsigned short type) {
    return type >= CFTPduShareFileRequest::kType && type <= CFTPduSearchFileResponse::kType;
}
}  // namespace

CFTPdu::CFTPdu() {}

CFTPdu::~CFTPdu() {}

unsigned short CFTPdu::GetPduType(CRtByteStreamIntel& stream) {
    unsigned short type = 0;
    stream >> type;
    if (!stream.IsGood()) {
        RT_WARNING_TRACE("CFTPdu::GetPduType, can't get correct pdu type");
        return kNoType;
    }
    return type;
}

CFTPdu* CFTPdu::StreamFrom(CRtMessageBlock& block) {
    CRtByteStreamIntel stream(block);
    unsigned short type = 0;
    stream >> type;
    // Type 0 is outside the known range, so a block too short for a type is refused below.
    if (!stream.IsGood()) type = 0;
    if (!IsKnownType(type)) {
        RT_WARNING_TRACE("CFTPdu::StreamFrom, error pdu type=" << type);
        return nullptr;
    }
    CFTPdu* pdu = nullptr;
    // The readers themselves never throw; this keeps a failing allocation inside a string
    // read from leaving the factory.
    try {
        pdu = MakeByType(type);
        // The range check has ruled out the switch's default case, so null here means that the
        // allocation failed.
        if (!pdu) {
            RT_WARNING_TRACE("CFTPdu::StreamFrom, can't allocate the pdu, type=" << type);
            return nullptr;
        }
        pdu->StreamFrom(stream);
    } catch (...) {
        RT_ERROR_TRACE("CFTPdu::StreamFrom, catch an exception, type=" << type);
        // pdu is declared outside the try so that a half-read object can be deleted here. No
        // reference has been taken yet, hence delete and not a release.
        delete pdu;
        return nullptr;
    }
    if (!stream.IsGood()) {
        RT_WARNING_TRACE("CFTPdu::StreamFrom, get wrong data format, type=" << type);
        delete pdu;
        return nullptr;
    }
    // Taken only after a complete read; the caller has to release it.
    pdu->AddReference();
    return pdu;
}
