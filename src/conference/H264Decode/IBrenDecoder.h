#ifndef I_BREN_DECODER_H
#define I_BREN_DECODER_H

// The decoder interface of the receive path and the sharing viewer; the slot order is fixed
// because decoders cross the exported factory functions. Created and freed only through
// Vc_CreateH264Decoder and Vc_DestroyH264Decoder.
class IBrenDecoder {
public:
    // Takes a VIDEO_FORMAT_TYPE code for the output: 24 packed I420, 1 packed RGB888; codes
    // outside 1..24 become 24. Answers the stored code.
    virtual int SetOutDataFormat(int format) = 0;
    virtual int IsKeyFrame(const unsigned char* stream, int length) = 0;
    // Decodes one access unit; true with a picture in outData (valid until the next call).
    virtual bool DecodeFrame(const unsigned char* stream, int& length, unsigned char*& outData,
                             int& outLength, int& width, int& height,
                             unsigned long& reserved) = 0;
    virtual ~IBrenDecoder() = default;
};

#endif
