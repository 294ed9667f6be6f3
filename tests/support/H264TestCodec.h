/*
 * Runs one whole frame through an encoder or a decoder in a single call and copies the result into
 * vectors the caller owns. Encode collects a frame's units, Stream joins them into one run of
 * bytes, and Decode turns such a run back into a picture with its size.
 */
#ifndef H264_TEST_CODEC_H
#define H264_TEST_CODEC_H

#include <cstdint>
#include <vector>

#include "conference/H264Decode/CBrenH264Decoder.h"
#include "conference/H264Encode/BrenVideoCodecParam.h"
#include "conference/H264Encode/CBrenH264Encoder.h"
#include "conference/H264Encode/VideoFormatType.h"

// The encoder and decoder as the video tests drive them: whole frames in, units or pictures out.
namespace h264test {

struct Unit {
    std::vector<uint8_t> bytes;  // start code included
    // The low five bits of the byte after a four-byte start code: 0x67 & 0x1F gives 7. A unit of
    // four bytes or fewer has no such byte and gives -1.
    int Type() const { return bytes.size() > 4 ? bytes[4] & 0x1F : -1; }
};

struct EncodedFrame {
    int kind = 0;  // EncodeFrame's answer
    std::vector<Unit> units;
    std::vector<uint8_t> Stream() const {
        std::vector<uint8_t> all;
        for (const Unit& u : units) all.insert(all.end(), u.bytes.begin(), u.bytes.end());
        return all;
    }
};

inline BrenVideoCodecParam Params(int width, int height, int format = VIDEO_FORMAT_I420,
                                  int bitRate = 256 * 1024, int fps = 15) {
    BrenVideoCodecParam p;
    p.width = width;
    p.height = height;
    p.fps = fps;
    p.inColorFormat = format;
    p.bitRate = bitRate;
    return p;
}

inline EncodedFrame Encode(IBrenEncoder& encoder, const std::vector<uint8_t>& picture) {
    std::vector<unsigned char*> pointers(CBrenH264Encoder::kMaxUnitsPerFrame, nullptr);
    std::vector<int> lengths(CBrenH264Encoder::kMaxUnitsPerFrame, 0);
    unsigned char kind = 0;
    EncodedFrame frame;
    frame.kind = encoder.EncodeFrame(picture.data(), pointers.data(), lengths.data(), kind);
    // The lengths start at 0, so the first entry the encoder left alone ends the list.
    for (size_t i = 0; i < pointers.size() && lengths[i] > 0; ++i)
        frame.units.push_back(Unit{{pointers[i], pointers[i] + lengths[i]}});
    return frame;
}

struct Picture {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> data;
};

inline Picture Decode(IBrenDecoder& decoder, const std::vector<uint8_t>& stream) {
    Picture picture;
    int length = static_cast<int>(stream.size());
    unsigned char* out = nullptr;
    int outLength = 0;
    unsigned long reserved = 0;
    picture.ok = decoder.DecodeFrame(stream.data(), length, out, outLength, picture.width,
                                     picture.height, reserved);
    // Success without output leaves data empty while ok is true.
    if (picture.ok && out) picture.data.assign(out, out + outLength);
    return picture;
}

}  // namespace h264test

#endif
