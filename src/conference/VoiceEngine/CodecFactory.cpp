#include "conference/VoiceEngine/CodecFactory.h"

#include "conference/VoiceEngine/G711Decoder.h"
#include "conference/VoiceEngine/G711Encoder.h"
#include "conference/VoiceEngine/L16Decoder.h"
#include "conference/VoiceEngine/L16Encoder.h"
#include "conference/VoiceEngine/OpusAudioDecoder.h"
#include "conference/VoiceEngine/OpusAudioEncoder.h"

namespace voe {

namespace {
enum PayloadType { kPcmu = 0, kPcma = 8, kL16 = 108, kOpus = 120 };
}

std::unique_ptr<AudioEncoder> CodecFactory::CreateEncoder(const CodecInst& codec) {
    switch (codec.pltype) {
        case kPcmu:
            return std::make_unique<G711Encoder>(false);
        case kPcma:
            return std::make_unique<G711Encoder>(true);
        case kL16:
            return std::make_unique<L16Encoder>();
        case kOpus: {
            auto encoder = std::make_unique<OpusAudioEncoder>(codec.rate);
            if (encoder->IsValid()) return encoder;
            return nullptr;
        }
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
        case kOpus: {
            auto decoder = std::make_unique<OpusAudioDecoder>();
            if (decoder->IsValid()) return decoder;
            return nullptr;
        }
        default:
            return nullptr;
    }
}

}  // namespace voe
