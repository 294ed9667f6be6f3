/*
 * Picks a built-in speex mode through ascending limits, so 16000 Hz passes 12500 and gets
 * wideband.
 */
#include "conference/VoiceEngineWrapper/SpeexMode.h"

const SpeexMode* SpeexModeForRate(int sampleRate) {
    if (sampleRate > 48000) return nullptr;
    if (sampleRate <= 12500) return &speex_nb_mode;
    if (sampleRate <= 25000) return speex_lib_get_mode(SPEEX_MODEID_WB);
    return speex_lib_get_mode(SPEEX_MODEID_UWB);
}
