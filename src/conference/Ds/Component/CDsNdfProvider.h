#ifndef CDS_NDF_PROVIDER_H
#define CDS_NDF_PROVIDER_H

class CDs;
class CDSDocment;
class CDSPage;
class CEMMemArchive;
class CNDFArchive;
class CNDFAnnotEmbed;
class CNDFMemArchive;
class CNDFPduAnnotation;
class CNDFPduPageAnnotations;

// The head of every NDF object record.
struct tagNDFObjectHeader {
    unsigned char byObjectType;
    unsigned dwObjectSize;
    unsigned dwObjectID;
};

// Applies the NDF annotation PDUs of PPT documents (inside PDUs 44 and 45) to the document
// manager's pages and tells the client. Keeps no state; library's main thread.
class CDsNdfProvider {
public:
    explicit CDsNdfProvider(CDs& ds) : m_Ds(ds) {}
    virtual ~CDsNdfProvider() {}

    // `sender` is the session's source of the PDU.
    void Handle_NDF_Pdu(CEMMemArchive& archive, unsigned sender);
    void NDFPDUProcess(CNDFMemArchive& archive, unsigned sender);
    void HandleAnnotationPdu(CNDFPduAnnotation& pdu, unsigned sender);
    void Handle_NDF_PAGE_PDU(CNDFPduPageAnnotations& pdu, unsigned sender);
    int ReadObjectHeader(CNDFArchive* archive, tagNDFObjectHeader& header);

private:
    CDSPage* FindPage(unsigned docId, unsigned pageNo);
    // Adds the record's annotation when `anyAuthor` or when its author is the sender.
    void AddEmbed(CNDFAnnotEmbed& embed, CDSPage& page, unsigned docId, unsigned pageNo,
                  unsigned sender, bool anyAuthor);
    bool MayRemove(unsigned sender, unsigned author);
    // The presenter or a host, by the roster.
    bool LeadsOrHosts(unsigned sender);
    // The server of the document session, named by its enrolment.
    bool IsSessionServer(unsigned sender);

    CDs& m_Ds;
};

#endif
