#ifndef CDS_PDU_BASE_H
#define CDS_PDU_BASE_H

class CEMArchive;

// The seven-byte header every document-sharing PDU starts with: u8 version, u16 PDU type and
// u32 user node id on the wire. Serialising returns 1, or 0 when the archive could not take
// (or did not hold) the whole PDU, so a receiver can drop a PDU whose fields ran out.
class CDsPduBase {
public:
    CDsPduBase();
    CDsPduBase(unsigned short type, unsigned char version);
    virtual ~CDsPduBase();

    virtual int SerializeToArchive(CEMArchive& ar);
    virtual int SerializeFromArchive(CEMArchive& ar);

    void SetVersion(unsigned char version) { m_byVersion = version; }
    unsigned char GetVersion() const { return m_byVersion; }
    void SetPduType(unsigned short type) { m_wPduType = type; }
    unsigned short GetPduType() const { return m_wPduType; }
    void SetUserNodeID(unsigned int nodeId) { m_dwUserNodeID = nodeId; }
    unsigned int GetUserNodeID() const { return m_dwUserNodeID; }

protected:
    // The version every PDU built with a type carries.
    static const unsigned char kVersion = 2;

    void WriteHeader(CEMArchive& ar) const;
    void ReadHeader(CEMArchive& ar);
    void CopyHeader(const CDsPduBase& other);
    // The serialisers' result: 1 while the archive took every byte, or held every byte read and
    // the PDU accepted its lengths (`accepted`).
    static int WriteOutcome(const CEMArchive& ar);
    static int ReadOutcome(const CEMArchive& ar, bool accepted);

private:
    unsigned int m_dwUserNodeID;
    unsigned char m_byVersion;
    unsigned short m_wPduType;
};

#endif
