#ifndef CDSIMPL_H
#define CDSIMPL_H

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPair>

#include "client/ds/BrenDsRecords.h"
#include "client/mainwindow/GuiHandOver.h"
#include "h/SDKInterfaces/interfaces.h"

namespace bvkconf {
class CBrenAntBase;
}

// The client's document-sharing sink. OnCommend runs on the library's main thread with a
// command valid only during the call: it copies what the view needs into records and hands
// them to the GUI thread, where this object lives, emits them and the view takes ownership.
// The slots and Cleanup run on the GUI thread and send commands synchronously. The document
// and page lists are reached from both threads; m_listMutex guards them, and is never held
// while a command is sent, since the library calls OnCommend back during the send.
class CDsImpl : public QObject, public IDsSink {
    Q_OBJECT

public:
    CDsImpl();
    ~CDsImpl() override;

    void OnCommend(void* command) override;
    virtual bool On_Doc_NewDoc(int nDocType, bvkconf::__tagBrenDocInfo& docInfo);
    virtual bool On_Close_Doc(int nDocType, int nDocID, int nNextDocID);
    virtual bool On_Doc_NewPage(int nDocType, bvkconf::__tagBrenPageInfo& pageInfo);
    virtual bool On_Set_CurrentPage(int nDocType, bvkconf::__tagBrenPageInfo& pageInfo);
    virtual bool On_Rotate_Page(int nDocType, bvkconf::__tagBrenPageInfo& pageInfo,
                                int nRotateValue);
    virtual bool On_Zoom_Page(int nDocType, bvkconf::__tagBrenPageInfo& pageInfo, int nRate);
    virtual bool On_Doc_PageData(int nDocType, bvkconf::__tagBrenPageInfo& pageInfo,
                                 bvkconf::__tagBrenImageInfo& imageInfo);
    virtual bool On_Doc_PrintPageData(int nDocType, bvkconf::__tagBrenPageInfo& pageInfo,
                                      bvkconf::__tagBrenImageInfo& imageInfo, int jobid);
    virtual bool On_Commend_AnnotationAction(int nDocType, bvkconf::__tagBrenPageInfo& pageInfo,
                                             bvkconf::CAnt_Action& action);

    bool On_Doc_NewPageStep(int nDocType, int nDocID, int nPageID, int dwStepID, int nHeight,
                            int nWidth);
    bool On_Set_SwitchPageStep(int nDocType, int nDocID, int nPageID, int nStepID);
    bool On_Doc_PageStepData(int nDocType, int nDocID, int nPageID, int nStepID, int nHeight,
                             int nWidth, bool bNdf, BrenImageInfo* imageInfo);
    bool On_Doc_Sync(bool bSync);

    // A document type the view knows (1..10), else 0.
    static int DocTypeTrans(int nDocType);
    // A copy of the annotation of the same class; null for null or an unknown type.
    static bvkconf::CBrenAntBase* CopyAtn(bvkconf::CBrenAntBase* source);

    // Frees every page and document record; after leaving a conference and at destruction.
    void Cleanup();
    void RemoveAllPage();
    void RemoveAllDoc();
    bool RemoveDocByDocId(int nDocID);
    bool RemovePageById(int nDocID);
    // Answers about the kept records, so that no pointer into the lists outlives the lock.
    bool FindDocById(int nDocID);
    // The id of the document after it in the list, else of the one before it, else -1.
    int FindNextDocByCurrentDocId(int nDocID);
    bool FindPageById(int nDocID, int nPageID);
    int DocCount();
    int PageCount();

    // -1 for a null command, else the library's answer.
    int SendCommend(void* command);
    void CreateAnnotationByType(void*) {}
    void showForm() {}

signals:
    bool sgl_OnNewDoc(int nDocType, int nDocID, const unsigned char* docName, int nCurrentPageID,
                      int nPageCount);
    bool sgl_OnCloseDoc(int nDocType, int nDocID, int nNextDocID);
    bool sgl_OnDocNewPage(int nDocType, BrenPageInfo* pageInfo);
    bool sgl_OnSetCurrentPage(int nDocType, BrenPageInfo* pageInfo);
    bool sgl_OnRotatePage(int nDocType, BrenPageInfo* pageInfo, int nRotateValue);
    bool sgl_OnZoomPage(int nDocType, BrenPageInfo* pageInfo, int nRate);
    bool sgl_OnDocPageData(int nDocType, BrenPageInfo* pageInfo, BrenImageInfo* ImageInfo);
    bool sgl_OnDocPrintPageData(int nDocType, BrenPageInfo* pageInfo, BrenImageInfo* ImageInfo,
                                int jobid);
    bool sgl_OnCommendAnnotationAction(int nDocType, BrenPageInfo* pageInfo, CAnt_Action* action);
    bool sgl_OnDocNewPageStep(int nDocType, int nDocID, int nPageID, int dwStepID, int nHeight,
                              int nWidth);
    bool sgl_OnSetSwitchPageStep(int nDocType, int nDocID, int nPageID, int nStepID);
    bool sgl_OnDocPageStepData(int nDocType, int nDocID, int nPageID, int nStepID, int nHeight,
                               int nWidth, bool bNdf, BrenImageInfo* ImageInfo);
    bool sgl_OnDocSync(bool bSync);

public slots:
    void slot_OnSwitchDoc(int nDocType, int nDocID);
    void slot_OnSwitchPage(int nDocType, int nDocID, int nPageID);
    void slot_OnSwitchPageStep(int nDocType, int nDocID, int nPageID, int nStepID);
    void slot_OnCloseDoc(int nDocType, int nDocID, int nNextDocID);

private:
    void OnCommandOfKind(int kind, int docType, void* command);

    GuiHandOver m_toGui;
    QMutex m_listMutex;
    QList<BrenPageInfo*> m_pageList;              // guarded by m_listMutex
    QList<bvkconf::__tagBrenDocInfo*> m_docList;  // guarded by m_listMutex
    QList<QPair<int, int>*> m_printJobList;       // guarded by m_listMutex; never filled
};

#endif  // CDSIMPL_H
