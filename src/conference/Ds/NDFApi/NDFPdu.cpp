#include "conference/Ds/NDFApi/NDFPdu.h"

#include "conference/Ds/NDFApi/NDFArchive.h"
#include "util/h/RtDebug.h"

void CNDFPduData::Write(CNDFArchive& ar) const {
    ar << m_dwLength;
    // Only bytes that are there follow the length.
    if (m_dwLength && m_Bytes.size() >= m_dwLength)
        ar.Write(const_cast<unsigned char*>(m_Bytes.data()), m_dwLength);
}

int CNDFPduData::Read(CNDFArchive& ar) {
    ar >> m_dwLength;
    m_Bytes.clear();
    if (m_dwLength > ar.BytesLeft()) {
        RT_ERROR_TRACE("CNDFPduData::Read, length " << m_dwLength << " beyond the "
                                                    << ar.BytesLeft() << " bytes left");
        m_dwLength = 0;
        return 0;
    }
    m_Bytes.resize(m_dwLength);
    if (m_dwLength) ar.Read(m_Bytes.data(), m_dwLength);
    return 1;
}

void CNDFPduData::CopyFrom(const unsigned char* bytes) {
    if (!bytes || !m_dwLength) return;
    m_Bytes.assign(bytes, bytes + m_dwLength);
}

int CNDFPduBase::SerializeToArchive(CNDFArchive& ar) {
    ar << m_cVersion << m_sPduType;
    return 1;
}

int CNDFPduBase::SerializeFromArchive(CNDFArchive& ar) {
    ar >> m_cVersion >> m_sPduType;
    return 1;
}

int CNDFPduNewDoc::SerializeToArchive(CNDFArchive& ar) {
    CNDFPduBase::SerializeToArchive(ar);
    ar << m_dwDocID << m_wValue << m_dwNameLength;
    return 1;
}

int CNDFPduDocPage::SerializeToArchive(CNDFArchive& ar) {
    CNDFPduBase::SerializeToArchive(ar);
    ar << m_dwDocID;
    if (m_eFields == DOC) return 1;
    ar << m_wPageNo;
    if (m_eFields == DOC_PAGE_VALUE_DATA) ar << m_dwValue;
    if (m_eFields != DOC_PAGE) m_Data.Write(ar);
    return 1;
}

int CNDFPduDocPage::SerializeFromArchive(CNDFArchive& ar) {
    CNDFPduBase::SerializeFromArchive(ar);
    ar >> m_dwDocID;
    if (m_eFields == DOC) return 1;
    ar >> m_wPageNo;
    if (m_eFields == DOC_PAGE_VALUE_DATA) ar >> m_dwValue;
    if (m_eFields == DOC_PAGE) return 1;
    return m_Data.Read(ar);
}

int CNDFPduTypeDocument::SerializeToArchive(CNDFArchive& ar) {
    CNDFPduBase::SerializeToArchive(ar);
    ar << m_dwDocID << m_byDocType;
    return 1;
}

int CNDFPduTypeDocument::SerializeFromArchive(CNDFArchive& ar) {
    CNDFPduBase::SerializeFromArchive(ar);
    ar >> m_dwDocID >> m_byDocType;
    return 1;
}

bool CNDFPduAnnotation::CarriesData() const {
    return m_byKind == NDF_PDU_ANNO_TYPE_ADD || m_byKind == NDF_PDU_ANNO_TYPE_ADD_AGAIN;
}

int CNDFPduAnnotation::SerializeToArchive(CNDFArchive& ar) {
    CNDFPduBase::SerializeToArchive(ar);
    ar << m_dwDocID << m_wPageNo << m_byKind;
    if (CarriesData())
        m_Data.Write(ar);
    else if (m_byKind == NDF_PDU_ANNO_TYPE_DELETE)
        ar << m_dwUserID << m_dwObjectID << m_byIsPoint;
    return 1;
}

int CNDFPduAnnotation::SerializeFromArchive(CNDFArchive& ar) {
    CNDFPduBase::SerializeFromArchive(ar);
    ar >> m_dwDocID >> m_wPageNo >> m_byKind;
    if (CarriesData()) return m_Data.Read(ar);
    if (m_byKind == NDF_PDU_ANNO_TYPE_DELETE) ar >> m_dwUserID >> m_dwObjectID >> m_byIsPoint;
    return 1;
}

int CNDFPduWord::SerializeToArchive(CNDFArchive& ar) {
    CNDFPduBase::SerializeToArchive(ar);
    ar << m_dwValue;
    return 1;
}

int CNDFPduWord::SerializeFromArchive(CNDFArchive& ar) {
    CNDFPduBase::SerializeFromArchive(ar);
    ar >> m_dwValue;
    return 1;
}
