#include "client/mainwindow/Frm_Ds.h"

#include <QCursor>
#include <QDebug>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QTreeView>

#include "client/ds/CDocData.h"
#include "client/ds/CMyDocViewLabel.h"
#include "client/ds/CPageData.h"
#include "client/ds/CToolbar_Ds.h"
#include "client/ds/PageFileName.h"
#include "client/login/CUtil.h"
#include "client/mainwindow/Ui_Frm_Ds.h"
#include "conference/Annotation/BrenAnnotation.h"

using bvkconf::CBrenAntBase;

namespace {
constexpr int kToolbarHeight = 52;
constexpr int kToolbarTimeoutMs = 5000;
constexpr float kEmfUnitsPerPixel = 15.0f;
constexpr int kWhitePageDivisor = 5;
constexpr int kSaveDialogWidth = 780;

// Frees what the sink handed over, whatever path the handler takes.
struct PageInfoOwner {
    BrenPageInfo* info;
    ~PageInfoOwner() { delete info; }
};
struct ImageInfoOwner {
    BrenImageInfo* info;
    ~ImageInfoOwner() {
        if (!info) return;
        delete[] info->pData;
        delete info;
    }
};
struct ActionOwner {
    CAnt_Action* action;
    CBrenAntBase* Annotation() const {
        return action && action->nActionType == bvkconf::ANT_ACTION_ADD
                   ? reinterpret_cast<CBrenAntBase*>(static_cast<uintptr_t>(action->nValue))
                   : nullptr;
    }
    ~ActionOwner() {
        delete Annotation();
        delete action;
    }
};

QImage Decode(const CPageData* page) {
    const bvkconf::BrenBuffer& image = page->GetImageData();
    if (!image.pData || image.nLength <= 0) return QImage();
    return QImage::fromData(image.pData, image.nLength);
}

QPixmap White(int width, int height) {
    QPixmap pixmap(std::max(width, 1), std::max(height, 1));
    pixmap.fill(Qt::white);
    return pixmap;
}

const char* Flag(bool value) { return value ? "true" : "false"; }
}  // namespace

Frm_Ds::Frm_Ds(QWidget* parent) : QWidget(parent), m_ui(new Ui_Frm_Ds) {
    m_ui->setupUi(this);
    setMouseTracking(true);

    m_background = new QWidget(this);
    m_background->setAutoFillBackground(true);
    m_background->setMouseTracking(true);
    m_background->setBackgroundRole(QPalette::Dark);

    m_view = new CMyDocViewLabel;
    m_view->setMouseTracking(true);
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroll = new QScrollArea(this);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAutoFillBackground(true);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_view);
    m_scroll->setMouseTracking(true);
    // Shown only when the page is taller than the view: a fitted page has nothing to scroll, and
    // a bar kept open would take the width the fit counted on.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    m_toolbar = new CToolbar_Ds(this);
    m_toolbar->installEventFilter(this);
    connect(m_toolbar, &CToolbar_Ds::sgl_OnCloseDoc, this, &Frm_Ds::OnButtonClose);
    connect(m_toolbar, &CToolbar_Ds::sgl_OnSwitchDoc, this, &Frm_Ds::OnButtonClicked);
    connect(m_toolbar, &CToolbar_Ds::sgl_OnScreenModeChange, this,
            &Frm_Ds::slot_OnScreenModeChange);
    connect(m_toolbar, &CToolbar_Ds::sgl_OnScaleChanged, this, &Frm_Ds::slot_OnScaleChanged);
    connect(m_toolbar, &CToolbar_Ds::sgl_OnDocDisplayModeChange, this,
            &Frm_Ds::slot_OnDocDisplayModeChange);
    connect(m_toolbar, &CToolbar_Ds::sgl_OnDocSave, this, &Frm_Ds::slot_OnDocSave);

    m_holder = new QWidget(this);
    auto* layout = new QGridLayout(m_holder);
    layout->addWidget(m_toolbar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_holder->setStyleSheet("background-color: rgba(46, 46, 46, 200);");
    m_holder->resize(1000, kToolbarHeight);
    m_holder->show();

    m_toolbarTimer = new QTimer(this);
    connect(m_toolbarTimer, &QTimer::timeout, this, &Frm_Ds::OnTimer);
    m_toolbarTimer->start(kToolbarTimeoutMs);
}

Frm_Ds::~Frm_Ds() {
    m_view->SetAtn(nullptr);
    RemoveAllDoc();
    RemoveAllAtn();
}

void Frm_Ds::EnablePptStepData(bool enable) { m_bPptStepData = enable; }

void Frm_Ds::Cleanup() {
    m_view->SetAtn(nullptr);  // it points into the pages about to go
    RemoveAllDoc();
    RemoveAllAtn();
    m_toolbar->Cleanup();
    m_nCurrentDocID = 0;
    m_view->setPixmap(QPixmap());
    m_view->SetSrcPixmap(QPixmap(), 1.0f);
}

void Frm_Ds::RemoveAllDoc() {
    m_view->SetAtn(nullptr);
    qDeleteAll(m_docs);
    m_docs.clear();
}

void Frm_Ds::RemoveAllAtn() {
    qDeleteAll(m_atnList);
    m_atnList.clear();
}

void Frm_Ds::RemoveDoc(int, int nDocID) {
    for (int i = 0; i < m_docs.size(); ++i) {
        if (!m_docs[i]->IsMe(nDocID)) continue;
        for (CPageData* page : m_docs[i]->GetPages()) {
            if (m_view->GetAtn() == page->GetAtnList()) m_view->SetAtn(nullptr);
        }
        delete m_docs.takeAt(i);
        return;
    }
}

CDocData* Frm_Ds::FindDoc(int nDocID) const {
    for (CDocData* doc : m_docs) {
        if (doc->IsMe(nDocID)) return doc;
    }
    return nullptr;
}

CPageData* Frm_Ds::FindPage(int nDocID, int nPageID, int nStepID) const {
    CDocData* doc = FindDoc(nDocID);
    return doc ? doc->FindPage(nPageID, nStepID) : nullptr;
}

CPageData* Frm_Ds::GetPageData(int nDocID, int, int nStepID) const {
    CDocData* doc = FindDoc(nDocID);
    return doc ? doc->GetCurrentPage(0, nStepID) : nullptr;
}

void Frm_Ds::SendNoDocToMainFormCheck() {
    if (m_docs.isEmpty()) emit sgl_OnHaveNoDoc();
}

void Frm_Ds::AdjustToolBar(int width) {
    m_toolbar->ChangeSize(width, kToolbarHeight);
    m_holder->resize(width, kToolbarHeight);
}

void Frm_Ds::KeepClearOf(QWidget* cover) {
    m_cover = cover;
    cover->installEventFilter(this);
    if (KeepClearOfCover()) RefitCurrentPage();
}

bool Frm_Ds::KeepClearOfCover() {
    int coveredLeft = 0;
    if (m_cover && !m_cover->isHidden() && m_cover->parentWidget() &&
        m_cover->parentWidget() == parentWidget()) {
        const QRect cover = m_cover->geometry().translated(-pos());
        if (cover.intersects(rect())) coveredLeft = std::min(cover.right() + 1, width());
    }
    if (coveredLeft == m_coveredLeft) return false;
    m_coveredLeft = coveredLeft;
    PlaceScrollArea(m_scroll->height());
    return true;
}

void Frm_Ds::PlaceScrollArea(int height) {
    m_scroll->setGeometry(m_coveredLeft, 0, width() - m_coveredLeft, height);
}

float Frm_Ds::CalcScale(int nDisplayMode, CPageData* page, float fScale) const {
    if (nDisplayMode != 0 || !page || page->IsNeedKeepScale()) return fScale;
    // The room a fitted page has: without the horizontal scroll bar that a larger page shown
    // before may still hold open, and already at a size given to the hidden panel.
    const QSize viewport = m_scroll->maximumViewportSize();
    const QImage image = Decode(page);
    if (!image.isNull()) {
        return std::min(float(viewport.height()) / image.height(),
                        float(viewport.width()) / image.width());
    }
    const int width = page->GetWidth() / kWhitePageDivisor;
    const int height = page->GetHeight() / kWhitePageDivisor;
    if (width <= 0 || height <= 0) return fScale;  // no size to fit
    return std::min(float(viewport.height()) / height, float(viewport.width()) / width);
}

void Frm_Ds::PageDataDisplay(int nDocType, int nDocID, int nPageID, int nStepID, CPageData* page,
                             bool bNeedRequestData) {
    m_nCurrentDocID = nDocID;
    bool needPageData = true;
    if (page && (page->IsPageDataValid() || page->IsWhiteBoard())) {
        needPageData = !page->IsHaveAtnData();
        if (nStepID <= 0) {
            RefreshDisplay(page, nullptr);
        } else if (CPageData* base = FindPage(nDocID, nPageID, 0)) {
            RefreshDisplay(page, base);
        }
    }
    qDebug() << "Frm_Ds::PageDataDisplay nDocType=" << nDocType << " nDocID=" << nDocID
             << " nPageID=" << nPageID << " nStepID=" << nStepID
             << " bNeedRequestData=" << Flag(bNeedRequestData)
             << " bNeedPageData=" << Flag(needPageData);
    if (!needPageData || !bNeedRequestData) return;
    if (nStepID > 0)
        emit sgl_OnSwitchPageStep(nDocType, nDocID, nPageID, nStepID);
    else if (nPageID <= 0)
        emit sgl_OnSwitchDoc(nDocType, nDocID);
    else
        emit sgl_OnSwitchPage(nDocType, nDocID, nPageID);
}

void Frm_Ds::RefreshDisplay(CPageData* page, CPageData* basePage) {
    m_view->setStyleSheet(QString());
    const QImage image = page ? Decode(page) : QImage();
    if (!image.isNull()) {
        const float s = page->GetScale();
        const int shownWidth = std::max(1, static_cast<int>(image.width() * s));
        const int shownHeight = std::max(1, static_cast<int>(image.height() * s));
        const QPixmap source = QPixmap::fromImage(image);
        m_view->setPixmap(
            source.scaled(shownWidth, shownHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        // A step shows the annotations of its page, in the page's units.
        CPageData* owner = basePage ? basePage : page;
        const bool emf = owner->IsEmfFile();
        m_view->SetSrcPixmap(source,
                             emf ? kEmfUnitsPerPixel : float(owner->GetWidth()) / image.width());
        m_view->SetScale(emf ? kEmfUnitsPerPixel / s : float(owner->GetWidth()) / shownWidth);
        m_view->SetAtn(owner->GetAtnList());
        if (CUtil::DebugEnable()) {
            qDebug() << "Frm_Ds::RefreshDisplay image" << image.size() << "page"
                     << owner->GetWidth() << owner->GetHeight() << "type" << owner->GetFileType()
                     << "scale" << m_view->GetScale();
        }
        return;
    }
    m_view->setPixmap(QPixmap());
    if (!page) {
        m_view->SetAtn(nullptr);
        return;
    }
    // No picture (a whiteboard, or one Qt cannot decode): a white page a fifth of its units.
    const float s = page->GetScale();
    const int width = page->GetWidth() / kWhitePageDivisor;
    const int height = page->GetHeight() / kWhitePageDivisor;
    m_view->SetSrcPixmap(White(width, height), kWhitePageDivisor);
    m_view->setPixmap(White(static_cast<int>(width * s), static_cast<int>(height * s)));
    m_view->SetScale(kWhitePageDivisor / s);
    m_view->SetAtn(page->GetAtnList());
    if (CUtil::DebugEnable()) {
        qDebug() << "Frm_Ds::RefreshDisplay white page" << page->GetWidth() << page->GetHeight()
                 << "type" << page->GetFileType() << "scale" << m_view->GetScale();
    }
}

void Frm_Ds::UpdateScale(CDocData* doc, CPageData* page) {
    const float scale = CalcScale(doc->GetDisplayMode(), page, doc->GetLocalScale());
    if (scale != doc->GetLocalScale()) doc->SetLocalScale(scale);
    m_toolbar->SetDocDisplayMode(doc->GetDisplayMode());
    m_toolbar->SetZoomValue(doc->GetLocalScale());
}

bool Frm_Ds::OnNewDoc(int nDocType, int nDocID, const unsigned char* docName, int nCurrentPageID,
                      int nPageCount) {
    const char* name = reinterpret_cast<const char*>(docName);
    if (!FindDoc(nDocID)) {
        auto* doc = new CDocData(nDocType, nDocID, name, nPageCount, nCurrentPageID);
        m_docs.append(doc);
        m_toolbar->NewDoc(nDocType, nDocID, doc->GetName());
        m_toolbar->SetDocDisplayMode(0);
    }
    delete[] name;
    return true;
}

bool Frm_Ds::OnCloseDoc(int nDocType, int nDocID, int nNextDocID) {
    m_toolbar->CloseDoc(nDocType, nDocID);
    RefreshDisplay(nullptr, nullptr);
    RemoveDoc(nDocType, nDocID);
    if (CDocData* next = FindDoc(nNextDocID)) {
        if (CPageData* page = next->GetCurrentPage(0, 0)) {
            m_toolbar->SetCurrentPage(nDocType, nNextDocID);
            RefreshDisplay(page, nullptr);
        }
    }
    SendNoDocToMainFormCheck();
    return true;
}

bool Frm_Ds::OnDocNewPage(int nDocType, BrenPageInfo* pageInfo) {
    PageInfoOwner owner{pageInfo};
    if (!pageInfo) return true;
    CDocData* doc = FindDoc(pageInfo->nDocID);
    if (doc && !doc->FindPage(pageInfo->nPageID, 0)) {
        doc->AddPage(nDocType, pageInfo->nPageID, 0, pageInfo->nWidth, pageInfo->nHeight,
                     doc->GetDisplayMode(), doc->GetLocalScale());
    }
    return true;
}

bool Frm_Ds::OnSetCurrentPage(int nDocType, BrenPageInfo* pageInfo) {
    PageInfoOwner owner{pageInfo};
    CDocData* doc = pageInfo ? FindDoc(pageInfo->nDocID) : nullptr;
    if (!doc) return true;
    m_nCurrentDocID = pageInfo->nDocID;
    doc->SetCurrentPageID(pageInfo->nPageID);
    doc->SetCurrentPageStepID(0);
    CPageData* page = doc->FindPage(pageInfo->nPageID, 0);
    UpdateScale(doc, page);
    PageDataDisplay(nDocType, pageInfo->nDocID, pageInfo->nPageID, 0, page, true);
    m_toolbar->SetCurrentPage(nDocType, pageInfo->nDocID);
    return true;
}

bool Frm_Ds::OnRotatePage(int, BrenPageInfo* pageInfo, int) {
    PageInfoOwner owner{pageInfo};
    return true;
}

bool Frm_Ds::OnZoomPage(int, BrenPageInfo* pageInfo, int nRate) {
    PageInfoOwner owner{pageInfo};
    if (CDocData* doc = pageInfo ? FindDoc(pageInfo->nDocID) : nullptr) doc->SetDocZoom(nRate);
    return true;
}

bool Frm_Ds::OnDocPageData(int nDocType, BrenPageInfo* pageInfo, BrenImageInfo* ImageInfo) {
    PageInfoOwner pageOwner{pageInfo};
    ImageInfoOwner imageOwner{ImageInfo};
    CDocData* doc = pageInfo ? FindDoc(pageInfo->nDocID) : nullptr;
    CPageData* page = doc ? doc->FindPage(pageInfo->nPageID, 0) : nullptr;
    if (!page) return true;
    if (!page->IsPageDataValid() && ImageInfo) page->SetImageData(ImageInfo->nFormat, ImageInfo);
    doc->SetCurrentPageID(pageInfo->nPageID);
    doc->SetCurrentPageStepID(0);
    UpdateScale(doc, page);
    PageDataDisplay(nDocType, pageInfo->nDocID, pageInfo->nPageID, 0, page, false);
    m_toolbar->SetCurrentPage(nDocType, pageInfo->nDocID);
    return true;
}

bool Frm_Ds::OnDocPrintPageData(int, BrenPageInfo* pageInfo, BrenImageInfo* ImageInfo, int) {
    PageInfoOwner pageOwner{pageInfo};
    ImageInfoOwner imageOwner{ImageInfo};
    return true;
}

bool Frm_Ds::OnCommendAnnotationAction(int, BrenPageInfo* pageInfo, CAnt_Action* action) {
    PageInfoOwner pageOwner{pageInfo};
    ActionOwner actionOwner{action};
    CDocData* doc = pageInfo ? FindDoc(pageInfo->nDocID) : nullptr;
    CPageData* page = doc ? doc->FindPage(pageInfo->nPageID, 0) : nullptr;
    if (!page || !action) return true;
    switch (action->nActionType) {
        case bvkconf::ANT_ACTION_ADD:
            page->AddAtn(actionOwner.Annotation());
            break;
        case bvkconf::ANT_ACTION_REMOVE:
            page->EraseSingleAtn(static_cast<unsigned>(action->nValue));
            break;
        case bvkconf::ANT_ACTION_REMOVE_USER:
            page->EraseUserAtn(static_cast<unsigned>(action->nValue));
            break;
        case bvkconf::ANT_ACTION_REMOVE_ALL:
            page->EraseAllAtn();
            break;
        default:
            qDebug() << "Frm_Ds::OnCommendAnnotationAction, Unknown action type !!!";
            break;
    }
    // Only the page on show takes its list into the view: another page's marks would be
    // drawn over the wrong picture.
    if (pageInfo->nDocID == m_nCurrentDocID && pageInfo->nPageID == doc->GetCurrentPageID())
        m_view->SetAtn(page->GetAtnList());
    return true;
}

bool Frm_Ds::OnNewPageStep(int nDocType, int nDocID, int nPageID, int nStepID, int nHeight,
                           int nWidth) {
    CDocData* doc = FindDoc(nDocID);
    if (doc && !doc->FindPage(nPageID, nStepID)) {
        doc->AddPage(nDocType, nPageID, nStepID, nWidth, nHeight, doc->GetDisplayMode(),
                     doc->GetLocalScale());
    }
    return true;
}

bool Frm_Ds::OnSwitchPageStep(int nDocType, int nDocID, int nPageID, int nStepID) {
    CDocData* doc = FindDoc(nDocID);
    if (!doc) return true;
    m_nCurrentDocID = nDocID;
    doc->SetCurrentPageID(nPageID);
    doc->SetCurrentPageStepID(nStepID);
    CPageData* page = doc->FindPage(nPageID, nStepID);
    UpdateScale(doc, page);
    PageDataDisplay(nDocType, nDocID, nPageID, nStepID, page, true);
    m_toolbar->SetCurrentPage(nDocType, nDocID);
    return true;
}

bool Frm_Ds::OnDocPageStepData(int nDocType, int nDocID, int nPageID, int nStepID, int, int, bool,
                               BrenImageInfo* ImageInfo) {
    ImageInfoOwner imageOwner{ImageInfo};
    if (!m_bPptStepData) return true;
    CDocData* doc = FindDoc(nDocID);
    CPageData* page = doc ? doc->FindPage(nPageID, nStepID) : nullptr;
    if (!page) return true;
    if (!page->IsPageDataValid() && ImageInfo) page->SetImageData(ImageInfo->nFormat, ImageInfo);
    doc->SetCurrentPageID(nPageID);
    doc->SetCurrentPageStepID(nStepID);
    UpdateScale(doc, page);
    PageDataDisplay(nDocType, nDocID, nPageID, nStepID, page, false);
    m_toolbar->SetCurrentPage(nDocType, nDocID);
    return true;
}

bool Frm_Ds::OnDocSync(bool bSync) {
    m_bSync = bSync;
    return false;
}

void Frm_Ds::OnButtonClicked(int nDocType, int nDocID, bool bChecked) {
    CDocData* doc = FindDoc(nDocID);
    if (!bChecked || !doc) return;
    const int pageId = doc->GetCurrentPageID();
    const int step = m_bPptStepData ? doc->GetCurrentPageStepID() : 0;
    CPageData* page = doc->FindPage(pageId, step);
    UpdateScale(doc, page);
    PageDataDisplay(nDocType, nDocID, pageId, step, page, true);
}

void Frm_Ds::OnButtonClose(int nDocType, int nDocID) {
    RefreshDisplay(nullptr, nullptr);
    RemoveDoc(nDocType, nDocID);
    emit sgl_OnCloseDoc(nDocType, nDocID, -1);
    SendNoDocToMainFormCheck();
}

void Frm_Ds::slot_OnScreenModeChange(int nScreenMode) { emit sgl_OnScreenModeChange(nScreenMode); }

void Frm_Ds::slot_OnScaleChanged(float fScale) { ScaleCurrentPage(fScale); }

void Frm_Ds::ScaleCurrentPage(float fScale) {
    CDocData* doc = FindDoc(m_nCurrentDocID);
    if (!doc) return;
    doc->SetLocalScale(fScale);
    doc->SetKeepScale(true);
    doc->SetDisplayMode(m_toolbar->GetDocDisplayMode());
    const int pageId = doc->GetCurrentPageID(), step = doc->GetCurrentPageStepID();
    PageDataDisplay(doc->GetDocType(), doc->GetDocID(), pageId, step,
                    doc->GetCurrentPage(pageId, step), false);
}

void Frm_Ds::slot_OnDocDisplayModeChange(int nDisplayMode) {
    CDocData* doc = FindDoc(m_nCurrentDocID);
    if (!doc) return;
    doc->SetKeepScale(false);
    doc->SetDisplayMode(m_toolbar->GetDocDisplayMode());
    const int pageId = doc->GetCurrentPageID();
    const int step = m_bPptStepData ? doc->GetCurrentPageStepID() : 0;
    CPageData* page = doc->FindPage(pageId, step);
    if (doc->GetDisplayMode() == 1) {
        m_toolbar->SetZoomValue(1.0f);
        doc->SetLocalScale(1.0f);
    } else {
        const float scale = CalcScale(nDisplayMode, page, doc->GetLocalScale());
        if (scale != doc->GetLocalScale()) doc->SetLocalScale(scale);
        m_toolbar->SetZoomValue(doc->GetLocalScale());
    }
    PageDataDisplay(doc->GetDocType(), doc->GetDocID(), pageId, step, page, true);
}

void Frm_Ds::slot_OnDocSave() {
    CDocData* doc = FindDoc(m_nCurrentDocID);
    if (!doc || m_view->pixmap(Qt::ReturnByValue).isNull()) return;
    const QString proposed =
        QStringLiteral("./") + PageFileName::Propose(doc->GetName(), doc->GetCurrentPageID());
    const QString fileName = m_askSaveFileName ? m_askSaveFileName() : AskSaveFileName(proposed);
    if (!fileName.isEmpty()) m_view->SaveFile(fileName);
}

QString Frm_Ds::AskSaveFileName(const QString& proposed) {
    QFileDialog dialog(this, QStringLiteral("保存页面"), proposed, QStringLiteral("图片 (*.jpg)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // At Qt's own size and column widths the listing's last column, the dates, is cut: the dialog
    // is made wider, the dates' column as wide as its dates in whatever font the screen gives,
    // and the names take the room left.
    dialog.resize(std::max(dialog.sizeHint().width(), kSaveDialogWidth),
                  dialog.sizeHint().height());
    if (auto* files = dialog.findChild<QTreeView*>()) {
        QHeaderView* columns = files->header();
        columns->setStretchLastSection(false);
        columns->setSectionResizeMode(0, QHeaderView::Stretch);
        columns->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    }
    if (dialog.exec() != QDialog::Accepted) return QString();
    return dialog.selectedFiles().value(0);
}

void Frm_Ds::ShowToolbar() {
    if (m_holder->isHidden()) m_holder->show();
    m_toolbarTimer->start(kToolbarTimeoutMs);
}

void Frm_Ds::HideToolbar() {
    m_holder->hide();
    m_toolbarTimer->stop();
}

void Frm_Ds::onMainToolbarEvent(bool bShow) { PlaceScrollArea(height() - (bShow ? 62 : 1)); }

void Frm_Ds::onMouseEnter() {
    ShowToolbar();
    PlaceScrollArea(height() - 62);
}

void Frm_Ds::onMouseLeave() {
    PlaceScrollArea(height() - 1);
    HideToolbar();
}

void Frm_Ds::slot_WindwosStateChangeByMainForm(int state) { m_toolbar->WindowModeChange(state); }

void Frm_Ds::OnTimer() {
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    if (cursor.y() > m_holder->height() || cursor == m_lastCursor) HideToolbar();
}

void Frm_Ds::enterEvent(QEvent* event) {
    ShowToolbar();
    QWidget::enterEvent(event);
}

void Frm_Ds::leaveEvent(QEvent* event) {
    if (!rect().contains(mapFromGlobal(QCursor::pos()))) HideToolbar();
    QWidget::leaveEvent(event);
}

void Frm_Ds::mouseMoveEvent(QMouseEvent* event) {
    m_lastCursor = event->pos();
    ShowToolbar();
    QWidget::mouseMoveEvent(event);
}

bool Frm_Ds::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_toolbar && event->type() == QEvent::Leave) {
        HideToolbar();
        return true;
    }
    if (watched == m_cover) {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::ParentChange:
                if (KeepClearOfCover()) RefitCurrentPage();
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Frm_Ds::resizeEvent(QResizeEvent* event) {
    const QSize size = event->size();
    m_background->setGeometry(0, 0, size.width(), size.height());
    if (size.width() <= m_nLayoutThreshold) return;
    AdjustToolBar(size.width());
    KeepClearOfCover();
    PlaceScrollArea(size.height() - 1);
    RefitCurrentPage();
}

void Frm_Ds::RefitCurrentPage() {
    CDocData* doc = FindDoc(m_nCurrentDocID);
    if (!doc) return;
    const int pageId = doc->GetCurrentPageID();
    const int step = m_bPptStepData ? doc->GetCurrentPageStepID() : 0;
    CPageData* page = doc->FindPage(pageId, step);
    UpdateScale(doc, page);
    PageDataDisplay(doc->GetDocType(), doc->GetDocID(), pageId, step, page, true);
}
