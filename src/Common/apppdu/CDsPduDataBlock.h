#ifndef CDS_PDU_DATA_BLOCK_H
#define CDS_PDU_DATA_BLOCK_H

class CEMArchive;

// The depends or info data of a document-sharing PDU: a u32 length and that many bytes on the
// wire; in memory a pointer that is either owned or borrowed from the caller.
class CDsPduDataBlock {
public:
    CDsPduDataBlock();
    ~CDsPduDataBlock();

    CDsPduDataBlock(const CDsPduDataBlock&) = delete;
    CDsPduDataBlock& operator=(const CDsPduDataBlock&) = delete;

    // Frees an owned block, then holds a private copy (`copy` nonzero) or the caller's pointer,
    // which must outlive the use. Null data or a zero length leaves no data.
    void Set(const unsigned char* data, unsigned length, int copy);
    // Borrows what `other` holds.
    void Share(const CDsPduDataBlock& other);

    unsigned char* GetData() const { return m_pData; }
    unsigned GetLength() const { return m_dwLength; }

    // Writes the length and the bytes; returns how many of the bytes the archive stored.
    unsigned Write(CEMArchive& ar) const;
    // Reads the length and the bytes into an owned block. A zero length frees the block, or
    // with `keepOnEmpty` leaves it as it was. A length beyond the bytes left in the archive is
    // refused before anything is allocated: false, with the bytes left in `available`.
    bool Read(CEMArchive& ar, bool keepOnEmpty, unsigned* available);

private:
    void Free();

    unsigned char* m_pData;
    unsigned m_dwLength;
    bool m_bOwned;
};

#endif
