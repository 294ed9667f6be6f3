#ifndef SD_TYPES_H
#define SD_TYPES_H

#include <cstdint>

// The identifier of a file in the shared-data file cache.
struct _GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    unsigned char Data4[8];
};

// The order in which shared-data blocks wait for the link.
enum SDDataPriority : unsigned int {
    SD_PRIORITY_HIGHEST = 0,
    SD_PRIORITY_HIGH = 1,
    SD_PRIORITY_NORMAL = 2,
    SD_PRIORITY_LOW = 3,
};

#endif
