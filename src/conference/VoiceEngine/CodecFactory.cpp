/*
 * Maps RTP payload types to coder objects, one switch for sending and one for receiving. Coders
 * that can fail to set up pass through IfValid, so a caller has just one failure to test for:
 * null.
 */
#include "conference/VoiceEngine/CodecFactory.h"

#include "conference/VoiceEngine/G711Decoder.h"
#include "conference/VoiceEngine/G711Encoder.h"
#include "conference/VoiceEngine/IlbcDecoder.h"
#include "conference/VoiceEngine/IlbcEncoder.h"
#include "conference/VoiceEngine/IsacDecoder.h"
#include "conference/VoiceEngine/IsacEncoder.h"
#include "conference/VoiceEngine/L16Decoder.h"
#include "conference/VoiceEngine/L16Encoder.h"
#include "conference/VoiceEngine/OpusAudioDecoder.h"
#include "conference/VoiceEngine/OpusAudioEncoder.h"

namespace voe {

namespace {
// These numbers repeat the payload types of the codec list; a codec added there also needs a value
// here and a case in both switches.
enum PayloadType { kPcmu = 0, kPcma = 8, kL16 = 108, kIsac = 103, kIlbc = 102, kOpus = 120 };

// A coder whose library may fail to set it up, or null.
template <typename Coder>
std::unique_ptr<Coder> IfValid(std::unique_ptr<Coder> coder) {
    // An invalid coder is destroyed when the parameter goes out of scope, so no half-made coder
    // reaches the caller.
    return coder->IsValid() ? std::move(coder) : nullptr;
}
}  // namespace

// Only pltype selects the coder, and rate is passed on just for ISAC and opus; the name, clock
// rate and packet size in codec are not looked at.
std::unique_ptr<AudioEncoder> CodecFactory::CreateEncoder(const CodecInst& codec) {
    switch (codec.pltype) {
        case kPcmu:
            // One class serves both G.711 laws: false for PCMU, true for PCMA.
            return std::make_unique<G711Encoder>(false);
        case kPcma:
            return std::make_unique<G711Encoder>(true);
        case kL16:
            return std::make_unique<L16Encoder>();
        case kIsac:
            return IfValid(std::make_unique<IsacEncoder>(codec.rate));
        case kIlbc:
            return IfValid(std::make_unique<IlbcEncoder>());
        case kOpus:
            return IfValid(std::make_unique<OpusAudioEncoder>(codec.rate));
        // The comfort noise types 13 and 98 to 100 also end here.
        default:
            return nullptr;
    }
}

std::unique_ptr<AudioDecoder> CodecFactory::CreateDecoder(int payloadType) {
    switch (payloadType) {
        case kPcmu:
            return std::make_unique<G711Decoder>(false);
        case kPcma:
            return std::make_unique<G711Decoder>(true);
        case kL16:
            return std::make_unique<L16Decoder>();
        case kIsac:
            return IfValid(std::make_unique<IsacDecoder>());
        case kIlbc:
            return IfValid(std::make_unique<IlbcDecoder>());
        case kOpus:
            return IfValid(std::make_unique<OpusAudioDecoder>());
        default:
            return nullptr;
    }
}

}  // namespace voe
