#ifndef CEM_ARCHIVE_H
#define CEM_ARCHIVE_H

class CEMObject;
class CRtString;

// The byte archive document sharing and annotation serialise into. Values go through in host
// order (little-endian on every target), strings as a u16 length below 0x7FFF and the bytes.
// The operators report nothing; a reader or writer that must know whether its fields fitted
// asks ReadFailed() or WriteFailed() afterwards. Used by one thread at a time.
class CEMArchive {
public:
    enum CILSeekType { ARCHIVE_SEEK_BEGIN = 0, ARCHIVE_SEEK_CURRENT = 1, ARCHIVE_SEEK_END = 2 };

    explicit CEMArchive(int mode);
    virtual ~CEMArchive();

    virtual int Swap(void* p, int size);
    virtual unsigned Write(const unsigned char* src, unsigned len);
    virtual unsigned Read(unsigned char* dst, unsigned len);
    virtual int Seek(CILSeekType type, int offset);
    virtual int Tell();
    virtual unsigned GetArchiveSize();
    virtual unsigned WriteString(const char* data, unsigned len);
    virtual CEMObject* ReadObject();
    virtual int WriteObject(CEMObject* object);

    CEMArchive& operator<<(char value);
    CEMArchive& operator<<(unsigned char value);
    CEMArchive& operator<<(unsigned short value);
    CEMArchive& operator<<(unsigned int value);
    CEMArchive& operator<<(int value);
    CEMArchive& operator<<(const CRtString& value);

    CEMArchive& operator>>(char& value);
    CEMArchive& operator>>(unsigned char& value);
    CEMArchive& operator>>(unsigned short& value);
    CEMArchive& operator>>(unsigned int& value);
    CEMArchive& operator>>(int& value);
    CEMArchive& operator>>(CRtString& value);

    // Sticky: set once a read came back short, or a write (or a string) was not stored whole.
    // The bytes the archive holds are the same either way.
    bool ReadFailed() const { return m_bReadFailed; }
    bool WriteFailed() const { return m_bWriteFailed; }
    // The bytes between the position and the archive's end, which readers check a received
    // length against before they allocate by it.
    unsigned BytesLeft();

protected:
    void MarkReadFailed() { m_bReadFailed = true; }
    void MarkWriteFailed() { m_bWriteFailed = true; }

    int m_nMode;

private:
    void PutValue(void* value, int size);
    void GetValue(void* value, int size);

    bool m_bReadFailed;
    bool m_bWriteFailed;
};

#endif
