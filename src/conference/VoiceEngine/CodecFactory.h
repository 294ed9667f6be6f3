#ifndef VOE_CODEC_FACTORY_H
#define VOE_CODEC_FACTORY_H

#include <memory>

#include "conference/VoiceEngine/AudioDecoder.h"
#include "conference/VoiceEngine/AudioEncoder.h"
#include "conference/VoiceEngine/CodecInst.h"

namespace voe {

// Makes the coder for a codec of the engine's list; null for anything the engine cannot code
// (comfort noise has no coder of this kind: the channels handle it themselves).
class CodecFactory {
public:
    static std::unique_ptr<AudioEncoder> CreateEncoder(const CodecInst& codec);
    static std::unique_ptr<AudioDecoder> CreateDecoder(int payloadType);
};

}  // namespace voe

#endif
