/*
 * Turns numbers and strings into bytes and back on top of a few virtual primitives. The stream
 * operators for numbers go through PutValue and GetValue, which pair Swap with Write or Read;
 * strings add a 16-bit length in front. The primitives here do nothing and return 0, so a derived
 * class has to supply the storage, the position and any byte swapping.
 */
#include "conference/Ds/CEMArchive.h"

#include "util/h/RtString.h"

namespace {
// Strings of this length or more have no form in the archive.
const unsigned kStringLimit = 0x7FFF;
}  // namespace

CEMArchive::CEMArchive(int mode) : m_nMode(mode), m_bReadFailed(false), m_bWriteFailed(false) {}

CEMArchive::~CEMArchive() {}

int CEMArchive::Swap(void*, int) { return 0; }

unsigned CEMArchive::Write(const unsigned char*, unsigned) { return 0; }

unsigned CEMArchive::Read(unsigned char*, unsigned) { return 0; }

int CEMArchive::Seek(CILSeekType, int) { return 0; }

int CEMArchive::Tell() { return 0; }

unsigned CEMArchive::GetArchiveSize() { return 0; }

// Returns the bytes written, counting 2 for the length. A len of 65541 is 0x10005, so it is
// flagged but still sends length 5 and five bytes; 32767 is flagged and sends nothing. Null data
// with len 0 is a valid empty string.
unsigned CEMArchive::WriteString(const char* data, unsigned len) {
    // Only the low 16 bits of the length travel; anything that cannot travel whole is flagged,
    // while the bytes stay those every peer expects.
    unsigned short wireLen = static_cast<unsigned short>(len & 0xFFFF);
    if (len >= kStringLimit || (!data && wireLen)) MarkWriteFailed();
    if (wireLen >= kStringLimit || (!data && wireLen)) return 0;
    *this << wireLen;
    unsigned written = 2;
    if (wireLen) written += Write(reinterpret_cast<const unsigned char*>(data), wireLen);
    return written;
}

// A position past the end gives 0 instead of wrapping to a huge count, which matters because the
// block decoders check sizes against this result. A negative position counts as the start.
unsigned CEMArchive::BytesLeft() {
    unsigned size = GetArchiveSize();
    int position = Tell();
    if (position < 0) return size;
    return size > static_cast<unsigned>(position) ? size - static_cast<unsigned>(position) : 0;
}

CEMObject* CEMArchive::ReadObject() { return nullptr; }

int CEMArchive::WriteObject(CEMObject*) { return 0; }

// Swap changes the value in place, so the operators pass their own by-value copy and the caller's
// variable stays as it is.
void CEMArchive::PutValue(void* value, int size) {
    Swap(value, size);
    Write(static_cast<const unsigned char*>(value), static_cast<unsigned>(size));
}

// The order mirrors PutValue: bytes are read in archive form first and swapped afterwards. The
// count from Read is not passed on, which is why a caller such as CDsBlock starts its size at 0.
void CEMArchive::GetValue(void* value, int size) {
    Read(static_cast<unsigned char*>(value), static_cast<unsigned>(size));
    Swap(value, size);
}

CEMArchive& CEMArchive::operator<<(char value) {
    PutValue(&value, sizeof(value));
    return *this;
}

CEMArchive& CEMArchive::operator<<(unsigned char value) {
    PutValue(&value, sizeof(value));
    return *this;
}

CEMArchive& CEMArchive::operator<<(unsigned short value) {
    PutValue(&value, sizeof(value));
    return *this;
}

CEMArchive& CEMArchive::operator<<(unsigned int value) {
    PutValue(&value, sizeof(value));
    return *this;
}

CEMArchive& CEMArchive::operator<<(int value) {
    PutValue(&value, sizeof(value));
    return *this;
}

CEMArchive& CEMArchive::operator<<(const CRtString& value) {
    WriteString(value.data(), static_cast<unsigned>(value.size()));
    return *this;
}

CEMArchive& CEMArchive::operator>>(char& value) {
    GetValue(&value, sizeof(value));
    return *this;
}

CEMArchive& CEMArchive::operator>>(unsigned char& value) {
    GetValue(&value, sizeof(value));
    return *this;
}

CEMArchive& CEMArchive::operator>>(unsigned short& value) {
    GetValue(&value, sizeof(value));
    return *this;
}

CEMArchive& CEMArchive::operator>>(unsigned int& value) {
    GetValue(&value, sizeof(value));
    return *this;
}

CEMArchive& CEMArchive::operator>>(int& value) {
    GetValue(&value, sizeof(value));
    return *this;
}

CEMArchive& CEMArchive::operator>>(CRtString& value) {
    unsigned short len = 0;
    *this >> len;
    // An empty or oversized length leaves the target as it was.
    if (len == 0 || len >= kStringLimit) return *this;
    // The string gets its full length first because Read fills it in place; bytes that Read does
    // not fill stay zero.
    value.assign(len, '\0');
    Read(reinterpret_cast<unsigned char*>(&value[0]), len);
    return *this;
}
