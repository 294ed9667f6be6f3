#include "conference/VoiceEngineWrapper/CSpeexDecoder.h"

#include <speex/speex.h>

#include "conference/VoiceEngineWrapper/SpeexMode.h"

CSpeexDecoder::CSpeexDecoder() = default;

CSpeexDecoder::~CSpeexDecoder() { Destroy(); }

bool CSpeexDecoder::Create(_SpeexDecConfig* config) {
    if (!config || m_state || config->sampleRate > 48000) return false;
    const SpeexMode* mode = SpeexModeForRate(config->sampleRate);
    if (!mode) return false;
    m_state = speex_decoder_init(mode);
    if (!m_state) return false;
    int enhance = 1;
    speex_decoder_ctl(m_state, SPEEX_SET_ENH, &enhance);
    speex_decoder_ctl(m_state, SPEEX_GET_FRAME_SIZE, &m_frameSize);
    // Whatever the config says, one frame per packet is what Decode gives.
    int configured = config->framesPerPacket > 0 ? config->framesPerPacket : 1;
    m_output = new short[configured * m_frameSize + 1000];
    speex_bits_init(&m_bits);
    m_bitsReady = true;
    return true;
}

bool CSpeexDecoder::Decode(unsigned char* data, unsigned long length, unsigned char*& out,
                           unsigned long& outLength) {
    out = nullptr;
    outLength = 0;
    if (!data || length == 0 || !m_state) return false;
    speex_bits_read_from(&m_bits, reinterpret_cast<char*>(data), static_cast<int>(length));
    for (int frame = 0; frame < m_framesPerPacket; ++frame) {
        int result = speex_decode_int(m_state, &m_bits, m_output + frame * m_frameSize);
        if (result == -1 || result == -2 || speex_bits_remaining(&m_bits) < 0) return false;
    }
    outLength = static_cast<unsigned long>(m_framesPerPacket * m_frameSize * 2);
    out = reinterpret_cast<unsigned char*>(m_output);
    return true;
}

void CSpeexDecoder::Destroy() {
    if (m_bitsReady) speex_bits_destroy(&m_bits);
    m_bitsReady = false;
    if (m_state) speex_decoder_destroy(m_state);
    m_state = nullptr;
    delete[] m_output;
    m_output = nullptr;
}
