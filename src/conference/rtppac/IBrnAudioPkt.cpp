/*
 * Maps a codec number to the concrete packetiser that handles it, and deletes packetisers through
 * the interface's virtual destructor.
 */
#include "conference/rtppac/IBrnAudioPkt.h"

#include <new>

#include "conference/rtppac/CAudioPktAndroidSpeex.h"
#include "conference/rtppac/CAudioPktG729a.h"
#include "conference/rtppac/CAudioPktG711a.h"
#include "conference/rtppac/CAudioPktG711u.h"
#include "util/h/RtDebug.h"

int IBrnAudioPkt::CreateInstance(int codec, IBrnAudioPkt*& out) {
    switch (codec) {
        case CODEC_G729A:
            // The nothrow form turns a failed allocation into a null pointer, so the single check
            // after the switch covers all four codecs.
            out = new (std::nothrow) CAudioPktG729a;
            break;
        case CODEC_SPEEX_WB:
            out = new (std::nothrow) CAudioPktAndroidSpeex;
            break;
        case CODEC_G711A:
            out = new (std::nothrow) CAudioPktG711a;
            break;
        case CODEC_G711U:
            out = new (std::nothrow) CAudioPktG711u;
            break;
        default:
            // Clears the caller's pointer, so passing it to DestoryInstance after a refused codec
            // does nothing.
            out = nullptr;
            RT_WARNING_TRACE("IBrnAudioPkt::CreateInstance, no packetiser for codec=" << codec);
            return -1;
    }
    if (!out) {
        RT_ERROR_TRACE("IBrnAudioPkt::CreateInstance, out of memory, codec=" << codec);
        return -1;
    }
    return 0;
}

void IBrnAudioPkt::DestoryInstance(IBrnAudioPkt* packetiser) { delete packetiser; }
