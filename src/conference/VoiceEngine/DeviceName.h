#ifndef VOE_DEVICE_NAME_H
#define VOE_DEVICE_NAME_H

#include <cstddef>

namespace voe {

// Copies a UTF-8 device name into a fixed buffer, cut at a character boundary so that it and
// its NUL fit.
void CopyDeviceName(const char* source, char* target, size_t size);

}  // namespace voe

#endif
