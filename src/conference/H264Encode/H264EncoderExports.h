#ifndef H264_ENCODER_EXPORTS_H
#define H264_ENCODER_EXPORTS_H

class IBrenEncoder;

// The only way encoders are made and freed, for the capture channel and the sharing codec alike.
extern "C" {
// 1 with a new encoder stored through ppEncoder, 0 when none was made.
int Vc_CreateH264Encoder(IBrenEncoder** ppEncoder);
void Vc_DestroyH264Encoder(IBrenEncoder* pEncoder);
int EncInitializeLibrary();
void EncTerminateLibrary();
}

#endif
