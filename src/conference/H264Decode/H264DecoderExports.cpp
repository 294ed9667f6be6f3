/*
 * Makes and frees decoders behind C functions, and finds a picture size by walking the fields of a
 * sequence parameter set with SpsBitReader. The fields vary in length, so those ahead of the size
 * must be read in order even though their values are dropped.
 */
#include "conference/H264Decode/H264DecoderExports.h"

#include <new>

#include "conference/H264Decode/CBrenH264Decoder.h"
#include "conference/H264Decode/SpsBitReader.h"
#include "util/h/RtDebug.h"

int Vc_CreateH264Decoder(IBrenDecoder** ppDecoder) {
    RT_ASSERTE_RETURN(ppDecoder, 0);
    *ppDecoder = new (std::nothrow) CBrenH264Decoder();
    // 1 says only that the object exists; if its codec did not open, DecodeFrame answers false.
    return *ppDecoder ? 1 : 0;
}

void Vc_DestroyH264Decoder(IBrenDecoder* pDecoder) { delete pDecoder; }

int ParseSPS(const unsigned char* sps, int length, int& width, int& height) {
    // Behind profile_idc, the constraint flags and level_idc; at most 256 bits are read.
    constexpr int kSkipped = 3;
    constexpr int kMaxBytes = 32;
    // Here width and height are left untouched.
    if (!sps || length <= kSkipped) return 0;
    const int bytes = length - kSkipped < kMaxBytes ? length - kSkipped : kMaxBytes;
    SpsBitReader bits(sps + kSkipped, bytes * 8);
    bits.GetUeGolomb();  // seq_parameter_set_id
    bits.GetUeGolomb();  // log2_max_frame_num_minus4
    if (bits.GetUeGolomb() == 0) bits.GetUeGolomb();  // pic_order_cnt_type, its lsb length
    bits.GetUeGolomb();  // max_num_ref_frames
    bits.GetBit();       // gaps_in_frame_num_value_allowed_flag
    const unsigned widthInMbs = bits.GetUeGolomb() + 1;
    const unsigned heightInMapUnits = bits.GetUeGolomb() + 1;
    const unsigned frameMbsOnly = bits.GetBit();
    width = static_cast<int>(widthInMbs * 16);
    // Without frame_mbs_only a map unit covers two macroblock rows: 34 units give 2 * 34 * 16 =
    // 1088, while 9 units with the flag set give 144.
    height = static_cast<int>((2 - frameMbsOnly) * heightInMapUnits * 16);
    return height;
}
