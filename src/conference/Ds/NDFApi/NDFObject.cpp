#include "conference/Ds/NDFApi/NDFObject.h"

#include "conference/Annotation/AnnotationMgr.h"
#include "conference/Annotation/CAtnPackage.h"
#include "conference/Ds/NDFApi/NDFArchive.h"
#include "util/h/RtDebug.h"
#include "util/h/RtString.h"

int CNDFIDObject::SerializeToArchive(CNDFArchive& ar) {
    ar << m_byObjectType << m_dwObjectSize << m_dwObjectID;
    return 1;
}

int CNDFIDObject::SerializeFromArchive(CNDFArchive& ar) {
    ar >> m_byObjectType >> m_dwObjectSize >> m_dwObjectID;
    return 1;
}

bool CNDFIDObject::Compare(CNDFObject* other) {
    auto* idObject = dynamic_cast<CNDFIDObject*>(other);
    return idObject && idObject->GetObjectType() == GetObjectType();
}

CNDFAnnotEmbed::CNDFAnnotEmbed() : m_Header{0, 0, 0}, m_pAnnotation(nullptr) {
    SetObjectType(OBJECT_TYPE);
}

int CNDFAnnotEmbed::SerializeToArchive(CNDFArchive& ar) {
    // The size goes out first as it stands and is written again once the record's end is known.
    long start = ar.Tell();
    CNDFIDObject::SerializeToArchive(ar);
    unsigned short length = static_cast<unsigned short>(m_Data.size());
    ar << m_Header.dwUserID << m_Header.byAnnotType << length;
    if (length) ar.Write(m_Data.data(), length);
    long end = ar.Tell();
    SetObjectSize(static_cast<unsigned>(end - start));
    ar.Seek(NDF_SEEK_BEGIN, start);
    CNDFIDObject::SerializeToArchive(ar);
    ar.Seek(NDF_SEEK_BEGIN, end);
    return 1;
}

int CNDFAnnotEmbed::SerializeFromArchive(CNDFArchive& ar) {
    CNDFIDObject::SerializeFromArchive(ar);
    ar >> m_Header.dwUserID >> m_Header.byAnnotType >> m_Header.wDataLength;
    m_Data.clear();
    if (m_Header.wDataLength > ar.BytesLeft()) {
        RT_ERROR_TRACE("CNDFAnnotEmbed::SerializeFromArchive, length " << m_Header.wDataLength
                                                                       << " beyond the data");
        m_Header.wDataLength = 0;
        return 0;
    }
    if (m_Header.wDataLength) {
        m_Data.resize(m_Header.wDataLength);
        ar.Read(m_Data.data(), m_Header.wDataLength);
    }
    CreateAtnObjectBase();
    return 1;
}

void CNDFAnnotEmbed::SetNDFAnnotEmbedData(unsigned char* bytes) {
    m_Data.clear();
    if (!m_Header.wDataLength || !bytes) return;
    m_Data.assign(bytes, bytes + m_Header.wDataLength);
    CreateAtnObjectBase();
}

bvkconf::CBrenAntBase* CNDFAnnotEmbed::GetAtnObjectBase() {
    if (!m_pAnnotation) CreateAtnObjectBase();
    return m_pAnnotation;
}

void CNDFAnnotEmbed::CreateAtnObjectBase() {
    if (m_Data.empty()) return;
    if (m_pAnnotation) m_pAnnotation->ReleaseObject();
    m_pAnnotation = CAnnotationMgr::CreateAnnotaionFromPduBuf(m_Data.data(),
                                                              static_cast<unsigned>(m_Data.size()));
}

int CNDFAnnotEmbed::SetAnnotation(bvkconf::CBrenAntBase* annotation) {
    CRtString encoded;
    if (!annotation || !CAtnPackager::AntBaseSerializeToData(encoded, annotation)) return 0;
    if (encoded.size() > MAX_DATA_LENGTH) {
        RT_ERROR_TRACE("CNDFAnnotEmbed::SetAnnotation, annotation of " << encoded.size()
                                                                       << " bytes too long");
        return 0;
    }
    m_Header.dwUserID = annotation->GetUserID();
    m_Header.byAnnotType = static_cast<unsigned char>(annotation->GetAtnType());
    m_Header.wDataLength = static_cast<unsigned short>(encoded.size());
    m_Data.assign(encoded.begin(), encoded.end());
    SetObjectID(annotation->GetAtnObjectID());
    return 1;
}
