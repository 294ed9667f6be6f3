#ifndef NDF_ARCHIVE_H
#define NDF_ARCHIVE_H

#include <cstring>
#include <new>

enum CNDFSeekType { NDF_SEEK_BEGIN = 0, NDF_SEEK_CURRENT = 1, NDF_SEEK_END = 2 };

// The byte sink and source the NDF PDUs and objects serialise through: every value as its
// native little-endian bytes, no prefixes or gaps. A value read from an exhausted archive
// keeps the bytes that did not arrive. An archive belongs to one caller at a time.
class CNDFArchive {
public:
    virtual ~CNDFArchive() {}

    // The byte-order hook every operator applies; values stay as they are on every target.
    virtual int Swap(void*, int) { return 0; }
    virtual unsigned Write(unsigned char*, unsigned) { return 0; }
    virtual unsigned Read(unsigned char*, unsigned) { return 0; }
    virtual long Seek(CNDFSeekType, long) { return 0; }
    virtual long Tell() { return 0; }
    virtual unsigned GetArchiveSize() { return 0; }

    // The bytes between the position and the archive's end: what a received length is
    // checked against before anything is allocated by it.
    unsigned BytesLeft();

    template <class T>
    CNDFArchive& Put(T value) {
        Swap(&value, sizeof(value));
        Write(reinterpret_cast<unsigned char*>(&value), sizeof(value));
        return *this;
    }
    template <class T>
    CNDFArchive& Get(T& value) {
        Read(reinterpret_cast<unsigned char*>(&value), sizeof(value));
        Swap(&value, sizeof(value));
        return *this;
    }

    CNDFArchive& operator<<(unsigned char value) { return Put(value); }
    CNDFArchive& operator<<(char value) { return Put(value); }
    CNDFArchive& operator<<(unsigned short value) { return Put(value); }
    CNDFArchive& operator<<(short value) { return Put(value); }
    CNDFArchive& operator<<(unsigned int value) { return Put(value); }
    CNDFArchive& operator<<(int value) { return Put(value); }
    CNDFArchive& operator<<(unsigned long value) { return Put(value); }
    CNDFArchive& operator<<(long value) { return Put(value); }
    CNDFArchive& operator<<(float value) { return Put(value); }
    CNDFArchive& operator<<(double value) { return Put(value); }
    CNDFArchive& operator>>(unsigned char& value) { return Get(value); }
    CNDFArchive& operator>>(char& value) { return Get(value); }
    CNDFArchive& operator>>(unsigned short& value) { return Get(value); }
    CNDFArchive& operator>>(short& value) { return Get(value); }
    CNDFArchive& operator>>(unsigned int& value) { return Get(value); }
    CNDFArchive& operator>>(int& value) { return Get(value); }
    CNDFArchive& operator>>(unsigned long& value) { return Get(value); }
    CNDFArchive& operator>>(long& value) { return Get(value); }
    CNDFArchive& operator>>(float& value) { return Get(value); }
    CNDFArchive& operator>>(double& value) { return Get(value); }
};

// A zero-filled array that only grows.
template <class T>
class CNDFDynamicBuffer {
public:
    explicit CNDFDynamicBuffer(unsigned size) : head(nullptr), m_nSize(0) { SetSize(size); }
    ~CNDFDynamicBuffer() { Reset(); }

    CNDFDynamicBuffer(const CNDFDynamicBuffer&) = delete;
    CNDFDynamicBuffer& operator=(const CNDFDynamicBuffer&) = delete;

    // 1 when at least `size` elements are there afterwards, 0 when memory cannot be had.
    int SetSize(unsigned size) {
        if (m_nSize >= size) return 1;
        T* grown = new (std::nothrow) T[size];
        if (!grown) return 0;
        memset(grown, 0, sizeof(T) * size);
        if (head) memcpy(grown, head, sizeof(T) * m_nSize);
        delete[] head;
        head = grown;
        m_nSize = size;
        return 1;
    }
    void Reset() {
        delete[] head;
        head = nullptr;
        m_nSize = 0;
    }
    operator T*() const { return head; }
    T* GetHead() const { return head; }
    unsigned GetSize() const { return m_nSize; }

private:
    T* head;
    unsigned m_nSize;
};

// An NDF archive in memory: over a caller's buffer until a write needs more room, then on
// storage of its own (256 bytes at first, growing in steps of 4096) for good.
class CNDFMemArchive : public CNDFArchive {
public:
    CNDFMemArchive();
    // `buffer` must not be null; with `owns` non-zero the archive frees it (delete[]).
    CNDFMemArchive(unsigned char* buffer, unsigned length, unsigned char owns);
    ~CNDFMemArchive() override;

    CNDFMemArchive(const CNDFMemArchive&) = delete;
    CNDFMemArchive& operator=(const CNDFMemArchive&) = delete;

    unsigned Write(unsigned char* data, unsigned length) override;
    unsigned Read(unsigned char* data, unsigned length) override;
    long Seek(CNDFSeekType mode, long offset) override;
    long Tell() override { return m_lCurrentPos; }
    unsigned GetArchiveSize() override { return m_dwArchiveSize; }

    unsigned char* GetBuffer() { return m_bExternal ? m_pExtBuffer : m_Buffer.GetHead(); }
    unsigned GetBufferSize() { return m_bExternal ? m_dwExtLength : m_Buffer.GetSize(); }
    int Reserve(unsigned size);
    void AdjustArchiveSize();

private:
    void LeaveExternal();

    CNDFDynamicBuffer<unsigned char> m_Buffer;
    long m_lCurrentPos;
    unsigned char* m_pExtBuffer;
    unsigned m_dwExtLength;
    unsigned char m_bOwnsExt;
    unsigned char m_bExternal;
    unsigned m_dwArchiveSize;
    unsigned m_dwGrowBy;
};

// A file-backed archive that holds nothing: every operation answers 0.
class CNDFFileArchive : public CNDFArchive {
public:
    int OpenFile(const char*, unsigned) { return 0; }
    int Close() { return 0; }
};

#endif
