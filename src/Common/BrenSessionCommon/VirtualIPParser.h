#ifndef VIRTUAL_IP_PARSER_H
#define VIRTUAL_IP_PARSER_H

#include "util/h/RtString.h"

// Turns a 64-bit virtual IP into its dotted text for the log: eight bytes, most significant
// first, each 0 to 255.
class VirtualIPParser {
public:
    explicit VirtualIPParser(long long aVirtualIP) : m_VirtualIP(aVirtualIP) {}

    CRtString Parser() const;

private:
    long long m_VirtualIP;
};

#endif
