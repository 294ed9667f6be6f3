// Writes the G.711 coder's tables as a C++ source file: g711_table_gen OUTPUT.
// Each table entry follows the G.711 segment rules; the coder itself only looks them up.
#include <cstdio>
#include <cstdlib>

namespace {

const int kFirstNegativeIndex = 8192;  // indexes 8192-16383 hold the values -8192 to -1

int ValueAt(int index) { return index < kFirstNegativeIndex ? index : index - 16384; }

// The segment of a magnitude: the first whose top end holds it, 8 when none does.
int Segment(int magnitude, int firstTopEnd) {
    int segment = 0;
    for (int end = firstTopEnd; segment < 8 && magnitude > end; end = end * 2 + 1) ++segment;
    return segment;
}

// The 14-bit value's magnitude, clipped and biased; segment and mantissa inverted, and the
// sign bit set for values that are not negative.
unsigned char UlawCode(int value) {
    const int kClip = 8159;
    const int kBias = 33;
    int magnitude = value < 0 ? -value : value;
    if (magnitude > kClip) magnitude = kClip;
    magnitude += kBias;
    int segment = Segment(magnitude, 0x3F);
    int code = segment >= 8 ? 0x7F : (segment << 4) | ((magnitude >> (segment + 1)) & 0x0F);
    return static_cast<unsigned char>(code ^ (value < 0 ? 0x7F : 0xFF));
}

// The 13-bit magnitude (the 14-bit one halved) in segment and mantissa, even bits inverted and
// the sign bit set for values that are not negative: x and -x differ only in the sign bit.
unsigned char AlawCode(int value) {
    int magnitude = (value < 0 ? -value : value) >> 1;
    int segment = Segment(magnitude, 0x1F);
    int code;
    if (segment >= 8) {
        code = 0x7F;
    } else {
        int shift = segment < 2 ? 1 : segment;
        code = (segment << 4) | ((magnitude >> shift) & 0x0F);
    }
    return static_cast<unsigned char>(code ^ (value < 0 ? 0x55 : 0xD5));
}

// The middle of the code's interval, scaled to 16 bits.
short UlawValue(unsigned char code) {
    int inverted = ~code & 0xFF;
    int magnitude = (((inverted & 0x0F) << 3) + 0x84) << ((inverted & 0x70) >> 4);
    return static_cast<short>(inverted & 0x80 ? 0x84 - magnitude : magnitude - 0x84);
}

short AlawValue(unsigned char code) {
    int bits = code ^ 0x55;
    int segment = (bits & 0x70) >> 4;
    int magnitude = (bits & 0x0F) << 4;
    if (segment == 0) {
        magnitude += 8;
    } else {
        magnitude = (magnitude + 0x108) << (segment - 1);
    }
    return static_cast<short>(bits & 0x80 ? magnitude : -magnitude);
}

template <class Entry>
void WriteTable(FILE* out, const char* declaration, int size, Entry entry) {
    fprintf(out, "%s = {", declaration);
    for (int i = 0; i < size; ++i) fprintf(out, "%s%d,", i % 16 ? " " : "\n    ", entry(i));
    fprintf(out, "\n};\n\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    FILE* out = fopen(argv[1], "w");
    if (!out) {
        perror(argv[1]);
        return 1;
    }
    fprintf(out, "// Written by g711_table_gen.\n#include \"thirdparty/g711/g711_tables.h\"\n\n");
    WriteTable(out, "const unsigned char linear2ulaw_tab[16384]", 16384,
               [](int i) { return UlawCode(ValueAt(i)); });
    WriteTable(out, "const unsigned char linear2alaw_tab[16384]", 16384,
               [](int i) { return AlawCode(ValueAt(i)); });
    WriteTable(out, "const short ulaw2linear_tab[256]", 256,
               [](int i) { return UlawValue(static_cast<unsigned char>(i)); });
    WriteTable(out, "const short alaw2linear_tab[256]", 256,
               [](int i) { return AlawValue(static_cast<unsigned char>(i)); });
    if (fclose(out) != 0) {
        perror(argv[1]);
        return 1;
    }
    return 0;
}
