#ifndef CDS_PDU_TITLE_H
#define CDS_PDU_TITLE_H

#include "util/h/RtString.h"

class CEMArchive;

// The document type and title that new-document PDUs carry: i32 doc type, i32 title length m
// and m bytes. The length is the one given at construction or received, even where the text
// (which never holds a zero byte once read) is shorter.
class CDsPduTitle {
public:
    CDsPduTitle();
    CDsPduTitle(int docType, const CRtString& title);

    int GetDocType() const { return m_nDocType; }
    const CRtString& GetTitle() const { return m_strTitle; }

    void Write(CEMArchive& ar) const;
    // False for a negative length or one beyond the bytes left; the title is then empty.
    bool Read(CEMArchive& ar);

private:
    int m_nDocType;
    int m_nTitleLength;
    CRtString m_strTitle;
};

#endif
