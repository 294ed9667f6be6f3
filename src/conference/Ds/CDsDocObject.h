#ifndef CDS_DOC_OBJECT_H
#define CDS_DOC_OBJECT_H

#include "conference/Ds/CDsIDObject.h"

// A page content object placed on the page: an origin and a size.
class CDsDocObject : public CDsIDObject {
public:
    CDsDocObject() : m_nOrgX(0), m_nOrgY(0), m_nWidth(0), m_nHeight(0) {}

    virtual void Load() {}
    void SetOriginate(int x, int y) {
        m_nOrgX = x;
        m_nOrgY = y;
    }
    void SetDimension(int width, int height) {
        m_nWidth = width;
        m_nHeight = height;
    }

protected:
    explicit CDsDocObject(unsigned type)
        : CDsIDObject(type), m_nOrgX(0), m_nOrgY(0), m_nWidth(0), m_nHeight(0) {}

    int m_nOrgX;
    int m_nOrgY;
    int m_nWidth;
    int m_nHeight;
};

#endif
