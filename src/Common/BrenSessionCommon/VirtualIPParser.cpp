#include "Common/BrenSessionCommon/VirtualIPParser.h"

#include <cstdio>

CRtString VirtualIPParser::Parser() const {
    unsigned long long value = static_cast<unsigned long long>(m_VirtualIP);
    int bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<int>((value >> (56 - 8 * i)) & 0xFF);
    char text[1024] = {0};
    snprintf(text, sizeof(text), "%d.%d.%d.%d.%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3],
             bytes[4], bytes[5], bytes[6], bytes[7]);
    return CRtString(text);
}
