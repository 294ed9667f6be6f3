#ifndef CDSIMPL_H
#define CDSIMPL_H

#include <QObject>

#include "h/SDKInterfaces/interfaces.h"

// Page, image and annotation records of document sharing.
class BrenImageInfo;
class BrenPageInfo;
class CAnt_Action;
// Only pointers to them cross threads, queued from the sink to the document view.
Q_DECLARE_OPAQUE_POINTER(BrenImageInfo*)
Q_DECLARE_METATYPE(BrenImageInfo*)
Q_DECLARE_OPAQUE_POINTER(BrenPageInfo*)
Q_DECLARE_METATYPE(BrenPageInfo*)
Q_DECLARE_OPAQUE_POINTER(CAnt_Action*)
Q_DECLARE_METATYPE(CAnt_Action*)

// The client's document-sharing sink, called on the library's main thread. Documents are not
// shown yet: the library's commands end here and the view's requests send nothing.
class CDsImpl : public QObject, public IDsSink {
    Q_OBJECT

public:
    CDsImpl();

    void OnCommend(void* command) override;
    // Frees the page records it keeps and forgets all documents.
    void Cleanup();

signals:
    void sgl_OnNewDoc(int type, int docId, const unsigned char* name, int pageId, int pageCount);
    void sgl_OnCloseDoc(int type, int docId, int reason);
    void sgl_OnDocNewPage(int docId, BrenPageInfo* page);
    void sgl_OnSetCurrentPage(int docId, BrenPageInfo* page);
    void sgl_OnRotatePage(int docId, BrenPageInfo* page, int angle);
    void sgl_OnZoomPage(int docId, BrenPageInfo* page, int zoom);
    void sgl_OnDocPageData(int docId, BrenPageInfo* page, BrenImageInfo* image);
    void sgl_OnDocPrintPageData(int docId, BrenPageInfo* page, BrenImageInfo* image, int flag);
    void sgl_OnCommendAnnotationAction(int docId, BrenPageInfo* page, CAnt_Action* action);
    void sgl_OnDocNewPageStep(int, int, int, int, int, int);
    void sgl_OnSetSwitchPageStep(int, int, int, int);
    void sgl_OnDocPageStepData(int, int, int, int, int, int, bool, BrenImageInfo* image);

public slots:
    void slot_OnSwitchDoc(int type, int docId);
    void slot_OnSwitchPage(int type, int docId, int pageId);
    void slot_OnSwitchPageStep(int type, int docId, int pageId, int step);
    void slot_OnCloseDoc(int type, int docId, int reason);
};

#endif  // CDSIMPL_H
