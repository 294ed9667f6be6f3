#ifndef CDS_PAGE_H
#define CDS_PAGE_H

#include <map>

#include "conference/Ds/CDSCompostion.h"
#include "conference/Ds/CDSUpHandler.h"

class CDSDocment;
class CEMArchive;
struct tagCmdPageChange;

// One page of a shared document: the annotations drawn on it (its children), the shared-data
// blocks of its picture and of its steps' pictures, its size, rotation and zoom. Its
// up-handler is its document. Used on the library's main thread.
class CDSPage : public CDSCompostion, public CDSUpHandler {
public:
    // A page made with a document's up-handler face belongs to that document.
    explicit CDSPage(CDSUpHandler* up = nullptr);
    ~CDSPage() override;

    virtual void SetUserData(unsigned value) { m_dwUserData = value; }

    unsigned GetBlockID() const { return m_dwBlockID; }
    unsigned GetImgBlockID() const { return m_dwBlockID; }
    void SetBlockID(unsigned block) { m_dwBlockID = block; }
    unsigned GetWidth() const { return m_dwWidth; }
    unsigned GetHeight() const { return m_dwHeight; }
    void SetWidth(unsigned width) { m_dwWidth = width; }
    void SetHeight(unsigned height) { m_dwHeight = height; }
    int PageCircum() const { return m_nPageCircum; }
    void PageCircum(int angle) { m_nPageCircum = angle; }
    int PageZoomFactor() const { return m_nZoomFactor; }
    void PageZoomFactor(int zoom) { m_nZoomFactor = zoom; }
    CDSDocment* GetOwnerDoc() const { return m_pOwnerDoc; }
    void SetPptDataBlockID(unsigned block) { m_dwPptDataBlockID = block; }
    unsigned GetPptDataBlockID() const { return m_dwPptDataBlockID; }
    void SetPageDeviceSupport(unsigned devices) { m_dwPageDeviceSupport = devices; }
    unsigned GetPageDeviceSupport() const { return m_dwPageDeviceSupport; }
    void ClearPageDataFlag() { m_dwPageDataFlag = 0; }
    void ModifyPageDataFlag(unsigned bits, unsigned) { m_dwPageDataFlag |= bits; }
    unsigned GetPageDataFlag() const { return m_dwPageDataFlag; }

    tagCmdPageChange* GetPptFrame() const { return m_pPptFrame; }
    // Null drops the step record; otherwise its step id and flag are copied in.
    void SetPptFrame(tagCmdPageChange* frame);
    // Keeps the low 32 bits of the step id.
    void SetCurrentStepID(long step);
    long GetCurrentStepID() const;
    // A step already in the map keeps its block.
    void InsetStepInfo(long step, unsigned block);
    // Step 0 or no steps: the page's image block; an unknown step: 0.
    unsigned GetBlockIDbyStepID(long step) const;
    bool IsBlockIDExited(unsigned block) const;
    bool IsCurrentStep(unsigned block) const;

    // Hands every annotation to the client as a new-annotation command.
    void PushPageAllObjectsToUI();
    void PushPageObjectsToUI(CDSObjBase* object);
    // Removes `userId`'s annotations, reporting each; with `send` the others are told.
    void RemoveAntByUserID(unsigned userId, int send);
    void RemovePointByuserId(unsigned userId);
    // Both send an annotation PDU in the local participant's name.
    void SendRemoveMyAnnotation(unsigned userId);
    void SendRemoveAllAnnotation();
    void ShowAntAll();

    // The 28-byte page information record of the page PDUs.
    int SerializeInfoToArchive(CEMArchive& ar);
    int SerializeInfoFromArchive(CEMArchive& ar);

private:
    // Removes the annotations of `userId` (only pointers with `pointersOnly`), reporting each.
    void RemoveAnnotations(unsigned userId, bool pointersOnly, const char* logText);
    void SendAnnotationAction(unsigned char action);
    tagCmdPageChange& PptFrame();

    std::map<long, unsigned> m_mapStepBlock;
    tagCmdPageChange* m_pPptFrame;  // owned; made on first use
    CDSDocment* m_pOwnerDoc;        // borrowed
    unsigned m_dwBlockID;
    unsigned m_dwWidth;
    unsigned m_dwHeight;
    unsigned m_dwPptDataBlockID;
    int m_nPageCircum;  // 0, 90, 180 or 270 degrees
    int m_nZoomFactor;
    unsigned m_dwPageDataFlag;
    unsigned m_dwPageDeviceSupport;
    unsigned m_dwUserData;
};

#endif
