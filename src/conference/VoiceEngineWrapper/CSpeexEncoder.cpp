/*
 * Encodes one frame of samples per call into an output buffer that lives as long as the object.
 * Create must succeed before Encode, as it makes the speex state and the bit packer that each
 * later frame reuses. Destroy releases those two but keeps the buffer, so Create may follow it.
 */
#include "conference/VoiceEngineWrapper/CSpeexEncoder.h"

#include <speex/speex.h>

#include "conference/VoiceEngineWrapper/SpeexMode.h"

CSpeexEncoder::CSpeexEncoder() : m_output(new unsigned char[kOutputBytes]) {}

CSpeexEncoder::~CSpeexEncoder() {
    Destroy();
    delete[] m_output;
}

bool CSpeexEncoder::Create(_SpeexEncConfig* config) {
    if (!config || m_state) return false;
    const SpeexMode* mode = SpeexModeForRate(config->sampleRate);
    if (!mode) return false;
    m_state = speex_encoder_init(mode);
    if (!m_state) return false;
    // Encode checks its input against this size: 320 samples in wideband need 640 bytes.
    speex_encoder_ctl(m_state, SPEEX_GET_FRAME_SIZE, &m_frameSize);
    speex_encoder_ctl(m_state, SPEEX_SET_QUALITY, &config->quality);
    speex_encoder_ctl(m_state, SPEEX_SET_COMPLEXITY, &config->complexity);
    speex_bits_init(&m_bits);
    m_bitsReady = true;
    return true;
}

bool CSpeexEncoder::Encode(unsigned char* pcm, unsigned long length, unsigned char*& out,
                           unsigned long& outLength) {
    out = nullptr;
    outLength = 0;
    if (!pcm || length == 0 || !m_state) return false;
    // A short buffer would make the encoder read past it.
    if (length < static_cast<unsigned long>(m_frameSize) * 2) return false;
    speex_encode_int(m_state, reinterpret_cast<spx_int16_t*>(pcm), &m_bits);
    speex_bits_insert_terminator(&m_bits);
    int bytes = speex_bits_write(&m_bits, reinterpret_cast<char*>(m_output), kOutputBytes);
    // Emptied even when writing failed, or the next packet would begin with this frame's bits.
    speex_bits_reset(&m_bits);
    if (bytes <= 0) return false;
    out = m_output;
    outLength = static_cast<unsigned long>(bytes);
    return true;
}

void CSpeexEncoder::Destroy() {
    // m_bits owns nothing to free until Create sets the flag.
    if (m_bitsReady) speex_bits_destroy(&m_bits);
    m_bitsReady = false;
    if (m_state) speex_encoder_destroy(m_state);
    m_state = nullptr;
}
