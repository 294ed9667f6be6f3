/*
 * Exported factory over CBrenH264Encoder: creation and deletion both happen here, deletion runs
 * through the interface's virtual destructor, and destroying a null encoder does nothing.
 */
#include "conference/H264Encode/H264EncoderExports.h"

#include <new>

#include "conference/H264Encode/CBrenH264Encoder.h"
#include "util/h/RtDebug.h"

int Vc_CreateH264Encoder(IBrenEncoder** ppEncoder) {
    RT_ASSERTE_RETURN(ppEncoder, 0);
    *ppEncoder = new (std::nothrow) CBrenH264Encoder();
    return *ppEncoder ? 1 : 0;
}

void Vc_DestroyH264Encoder(IBrenEncoder* pEncoder) { delete pEncoder; }

int EncInitializeLibrary() { return 0; }

void EncTerminateLibrary() {}
