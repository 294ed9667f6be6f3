#ifndef CLIENT_DS_CPAGEDATA_H
#define CLIENT_DS_CPAGEDATA_H

#include <QList>

#include "client/ds/BrenDsRecords.h"

namespace bvkconf {
class CBrenAntBase;
}
class CDocData;

// One page, or one animation step of a page (step id above 0), of a shared document: its
// encoded picture as received, its size in page units, how it is shown, and its own copies of
// the annotations drawn on it in drawing order. GUI thread only.
class CPageData {
public:
    CPageData(CDocData* owner, int nFileType, int nDocID, int nPageID, int nStepID, int nWidth,
              int nHeight, int nDisplayMode, float fScale);
    ~CPageData();
    CPageData(const CPageData&) = delete;
    CPageData& operator=(const CPageData&) = delete;

    bool IsMe(int nPageID, int nStepID) const {
        return m_nPageID == nPageID && m_nStepID == nStepID;
    }
    int GetFileType() const { return m_nFileType; }
    bool IsEmfFile() const { return m_nFileType == 6; }
    bool IsWhiteBoard() const { return m_nFileType == 5; }
    int GetDocID() const { return m_nDocID; }
    int GetPageID() const { return m_nPageID; }
    int GetStepID() const { return m_nStepID; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetImageFormat() const { return m_nImageFormat; }
    int GetDisplayMode() const { return m_nDisplayMode; }
    void SetDisplayMode(int mode) { m_nDisplayMode = mode; }
    float GetScale() const { return m_fScale; }
    void SetScale(float scale) { m_fScale = scale; }

    // Stores the format and a copy of the buffer's bytes.
    void SetImageData(int nFormat, const bvkconf::BrenBuffer* buffer);
    const bvkconf::BrenBuffer& GetImageData() const { return m_image; }
    bool IsPageDataValid() const { return m_image.nLength > 0; }

    bool IsHaveAtnData() const { return !m_annotations.isEmpty(); }
    bool IsAtnExsit(unsigned id) const;
    // Appends the page's own copy, unless an annotation with that object id is already here.
    void AddAtn(bvkconf::CBrenAntBase* source);
    void EraseSingleAtn(unsigned id);
    void EraseUserAtn(unsigned userId);
    void EraseAllAtn();
    QList<bvkconf::CBrenAntBase*>* GetAtnList() { return &m_annotations; }

    void SetDocScale(float fScale);
    bool IsNeedKeepScale() const { return false; }

private:
    void FreeImage();

    CDocData* m_owner;
    int m_nFileType;
    int m_nDocID;
    int m_nPageID;
    int m_nStepID;
    int m_nImageFormat = -1;
    int m_nWidth;
    int m_nHeight;
    int m_nDisplayMode;
    float m_fScale;
    bvkconf::BrenBuffer m_image;
    QList<bvkconf::CBrenAntBase*> m_annotations;
};

#endif
