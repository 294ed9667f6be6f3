#ifndef H264_DECODER_EXPORTS_H
#define H264_DECODER_EXPORTS_H

class IBrenDecoder;

// The only way decoders are made and freed, for the receive path and the sharing viewer alike.
extern "C" {
// 1 with a new decoder stored through ppDecoder, 0 when none was made.
int Vc_CreateH264Decoder(IBrenDecoder** ppDecoder);
void Vc_DestroyH264Decoder(IBrenDecoder* pDecoder);
// Reads the picture size from a sequence parameter set given from its profile byte on
// (emulation-prevention bytes, chroma formats, picture-order type 1 and cropping are not
// handled). Answers the height.
int ParseSPS(const unsigned char* sps, int length, int& width, int& height);
}

#endif
