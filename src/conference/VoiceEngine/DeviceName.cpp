#include "conference/VoiceEngine/DeviceName.h"

#include <cstring>

namespace voe {

void CopyDeviceName(const char* source, char* target, size_t size) {
    if (size == 0) return;
    size_t length = source ? std::strlen(source) : 0;
    if (length >= size) {
        length = size - 1;
        // Back up over continuation bytes so no character is cut in half.
        while (length > 0 && (static_cast<unsigned char>(source[length]) & 0xC0) == 0x80) --length;
    }
    if (length) std::memcpy(target, source, length);
    target[length] = '\0';
}

}  // namespace voe
