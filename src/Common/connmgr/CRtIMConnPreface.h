#ifndef CRT_IM_CONN_PREFACE_H
#define CRT_IM_CONN_PREFACE_H

#include <cstddef>

// The four bytes a TCP-family connection of the provider opens with: FF FE FD, then the
// connection's kind, so that the accepting provider knows which sink it is for.
struct CRtIMConnPreface {
    static const char kByte0 = static_cast<char>(0xFF);
    static const char kByte1 = static_cast<char>(0xFE);
    static const char kByte2 = static_cast<char>(0xFD);
    static const size_t kSize = 4;
};

#endif
