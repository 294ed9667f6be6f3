#ifndef ANNOTATION_MGR_H
#define ANNOTATION_MGR_H

#include "conference/Annotation/BrenAnnotation.h"

class CEMMemArchive;

// Turns an annotation type or a received annotation string into an annotation object. The
// caller owns every object returned and releases it with ReleaseObject. The factories touch
// no shared state.
class CAnnotationMgr {
public:
    CAnnotationMgr() : m_dwUserData(0) {}
    virtual ~CAnnotationMgr() {}

    virtual unsigned GetUserData() { return m_dwUserData; }
    virtual void SetUserData(unsigned value) { m_dwUserData = value; }

    // A new empty object for 161 to 170, else null.
    static bvkconf::CBrenAntBase* CreateAnnotation(unsigned type);
    // Decodes the string at the archive's position; null for another type or a string the
    // reader refuses.
    static bvkconf::CBrenAntBase* CreateAnnotationByType(unsigned type, CEMMemArchive& archive);
    // Decodes one whole annotation string; null when it names no kind or does not decode.
    static bvkconf::CBrenAntBase* CreateAnnotaionFromPduBuf(unsigned char* buf, unsigned len);

private:
    unsigned m_dwUserData;
};

#endif
