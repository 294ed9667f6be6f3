/*
 * Keeps a strip of document tabs in which a fixed number of slots slides over a longer list.
 * m_buttons holds the two arrow entries at index 0 and 1 and the documents from index 2 on, while
 * m_visible holds the entries now in the slots and shares their pointers. Scrolling, selecting and
 * deleting change m_visible first, and RefreshDocButton then moves and shows those buttons. Clicks
 * and closes arrive from the buttons, are traced back to an entry and leave as signals carrying
 * the document's type and id.
 */
#include "client/ds/CToolbar_Doc.h"

#include <QDebug>

#include "client/toolbar/CMyButton.h"

namespace {
const char* const kSkin = ":/src/skin/ds/";

QString Skin(const QString& name) { return kSkin + name; }

// A close may come from the button's own signal, so the button goes once its event is done.
void Destroy(CToolbar_Doc::Entry* entry) {
    // deleteLater acts only once control is back in the event loop, so hiding the button takes it
    // off the strip at once.
    entry->button->hide();
    entry->button->deleteLater();
    delete entry;
}

// A tab's pictures by document type: documents, whiteboards, or none for unknown types.
QString TabBase(int nDocType) {
    // Type 5 also lies within 1 to 10, so it has to be tested first. Type 11 gives an empty
    // string, and AddDoc then makes a tab without pictures.
    if (nDocType == 5) return "btn_ds_wb_";
    if (nDocType >= 1 && nDocType <= 10) return "btn_ds_doc_";
    return QString();
}
}  // namespace

CToolbar_Doc::CToolbar_Doc(QWidget* parent, int nViewCount)
    : QWidget(parent), m_nViewCount(nViewCount) {
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    setMouseTracking(true);
    setStyleSheet("background-color: rgba(0, 0, 0, 0);");
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    AddArrows();
    resize(nViewCount * kSlotWidth + 2 * kArrowWidth, kHeight);
}

// Entries are plain structs outside Qt's parent ownership, so they have to be freed here.
CToolbar_Doc::~CToolbar_Doc() { RemoveAllButton(); }

void CToolbar_Doc::AddArrows() {
    CMyButton* prev = AddButton(QRect(0, 0, kArrowWidth, kHeight), Skin("btn_ds_prev_normal.png"),
                                Skin("btn_ds_prev_mouseover.png"), Skin("btn_ds_prev_keypress.png"),
                                QString(), false, QString(), true);
    // The arrows must be the first two entries, because the document loops start at index 2.
    m_buttons.append(new Entry{-1, 0, prev});
    CMyButton* next =
        AddButton(QRect(m_nViewCount * kSlotWidth + kArrowWidth, 0, kArrowWidth, kHeight),
                  Skin("btn_ds_next_normal.png"), Skin("btn_ds_next_mouseover.png"),
                  Skin("btn_ds_next_keypress.png"), QString(), false, QString(), true);
    m_buttons.append(new Entry{-1, 1, next});
}

CMyButton* CToolbar_Doc::AddButton(QRect rect, const QString& normal, const QString& mouseOver,
                                   const QString& pressed, const QString& text, bool closable,
                                   const QString& selected, bool show) {
    auto* button = new CMyButton(this, rect, normal, mouseOver, pressed, text, closable);
    if (!selected.isEmpty()) button->AddStateIcon(selected, mouseOver, pressed, text, closable);
    connect(button, &CMyButton::sgl_OnClose, this, &CToolbar_Doc::OnButtonClose);
    connect(button, &CMyButton::sgl_OnClicked, this, &CToolbar_Doc::OnButtonClicked);
    button->setVisible(show);
    return button;
}

void CToolbar_Doc::AddDoc(int nDocType, int nDocID, const QString& name) {
    // RemoveAllButton takes the arrows too, so the first document added afterwards brings them
    // back.
    if (m_buttons.size() < 2) AddArrows();
    const int docs = m_buttons.size() - 2;
    const bool inSlot = docs < m_nViewCount;
    // With four slots the third tab has docs = 2 and starts at 20 + 80 * 2 = 180. A fifth is made
    // hidden at 0, since RefreshDocButton places it once it gets a slot.
    const QRect rect(inSlot ? kArrowWidth + kSlotWidth * docs : 0, 0, kSlotWidth, kHeight);
    const QString base = TabBase(nDocType);
    CMyButton* button =
        base.isEmpty()
            ? AddButton(rect, QString(), QString(), QString(), name, false, QString(), inSlot)
            : AddButton(rect, Skin(base + "normal.png"), Skin(base + "mouseover.png"),
                        Skin(base + "keypress.png"), name, false, Skin(base + "selected.png"),
                        inSlot);
    auto* entry = new Entry{nDocType, nDocID, button};
    m_buttons.append(entry);
    if (m_visible.size() < m_nViewCount) m_visible.append(entry);
}

int CToolbar_Doc::IndexOfDoc(int nDocID) const {
    for (int i = 2; i < m_buttons.size(); ++i) {
        if (m_buttons[i]->nDocID == nDocID) return i;
    }
    return -1;
}

CToolbar_Doc::Entry* CToolbar_Doc::EntryOf(CMyButton* button) const {
    for (Entry* entry : m_buttons) {
        if (entry->button == button) return entry;
    }
    return nullptr;
}

void CToolbar_Doc::SetCurrentDoc(int, int nDocID) {
    const int index = IndexOfDoc(nDocID);
    if (index < 0) return;
    for (int i = 2; i < m_buttons.size(); ++i) m_buttons[i]->button->SetState(i == index ? 1 : 0);
    Entry* selected = m_buttons[index];
    if (!m_visible.contains(selected)) {
        for (Entry* entry : m_visible) entry->button->hide();
        m_visible.clear();
        // Starts at the chosen tab, but early enough to fill the slots: with 9 entries, 4 slots
        // and index 8, min(8, 5) gives 5, so entries 5 to 8 are shown. The lower bound of 2 keeps
        // the arrows out.
        const int first = std::max(2, std::min(index, int(m_buttons.size()) - m_nViewCount));
        for (int i = first; i < m_buttons.size() && m_visible.size() < m_nViewCount; ++i)
            m_visible.append(m_buttons[i]);
    }
    RefreshDocButton();
}

// Slides the slots one tab onward and returns false at the end of the list. The new tab is neither
// placed nor shown here, so the caller must run RefreshDocButton.
bool CToolbar_Doc::NextDoc() {
    if (m_visible.isEmpty() || m_buttons.size() <= 2) return false;
    const int after = m_buttons.indexOf(m_visible.last()) + 1;
    if (after <= 2 || after >= m_buttons.size()) return false;
    if (m_visible.size() >= m_nViewCount) m_visible.takeFirst()->button->hide();
    m_visible.append(m_buttons[after]);
    return true;
}

bool CToolbar_Doc::PrevDoc() {
    if (m_visible.isEmpty() || m_buttons.size() <= 2) return false;
    const int before = m_buttons.indexOf(m_visible.first()) - 1;
    if (before < 2) return false;
    // With a slot free nothing is pushed out, which lets DeleteDoc use this to fill a gap.
    if (m_visible.size() >= m_nViewCount) m_visible.takeLast()->button->hide();
    m_visible.prepend(m_buttons[before]);
    return true;
}

void CToolbar_Doc::DeleteDoc(int nDocType, int nDocID) {
    const int index = IndexOfDoc(nDocID);
    if (index < 0) return;
    m_visible.removeAll(m_buttons[index]);
    DeleteButton(nDocType, nDocID);
    // Keeps the strip filled: the next hidden tab, else the previous one.
    if (!NextDoc()) PrevDoc();
    RefreshDocButton();
}

void CToolbar_Doc::DeleteButton(int nDocType, int nDocID) {
    qDebug() << "DeleteButton nDocTyp=" << nDocType << "nDocID=" << nDocID;
    const int index = IndexOfDoc(nDocID);
    if (index < 0) return;
    // Both lists must drop the pointer before Destroy frees the entry.
    Entry* entry = m_buttons.takeAt(index);
    m_visible.removeAll(entry);
    Destroy(entry);
}

void CToolbar_Doc::DeleteButton(CMyButton* button) {
    qDebug() << "DeleteButton pButtonPtr=" << static_cast<void*>(button);
    Entry* entry = EntryOf(button);
    if (!entry) return;
    m_buttons.removeAll(entry);
    m_visible.removeAll(entry);
    Destroy(entry);
}

void CToolbar_Doc::RefreshDocButton() {
    for (int j = 0; j < m_visible.size(); ++j) {
        m_visible[j]->button->move(kArrowWidth + kSlotWidth * j, 0);
        m_visible[j]->button->show();
    }
}

bool CToolbar_Doc::IsViewInTool(int, int nDocID) const {
    for (Entry* entry : m_visible) {
        if (entry->nDocID == nDocID) return true;
    }
    return false;
}

void CToolbar_Doc::Cleanup() { RemoveAllButton(); }

// The buttons are deleted at once, unlike in Destroy, so this must not run while one of them is
// still emitting a signal.
void CToolbar_Doc::RemoveAllButton() {
    m_visible.clear();
    for (Entry* entry : m_buttons) {
        delete entry->button;
        delete entry;
    }
    m_buttons.clear();
}

void CToolbar_Doc::OnButtonClicked(CMyButton* pButton, int nBtnStateIndex) {
    Entry* entry = EntryOf(pButton);
    if (!entry) return;
    if (entry->nDocType == -1) {
        if (entry->nDocID == 0)
            PrevDoc();
        else
            NextDoc();
    } else if (nBtnStateIndex == 1) {
        for (int i = 2; i < m_buttons.size(); ++i)
            if (m_buttons[i] != entry) m_buttons[i]->button->SetState(0);
        emit sgl_OnClicked(entry->nDocType, entry->nDocID, true);
    }
    RefreshDocButton();
}

void CToolbar_Doc::OnButtonClose(CMyButton* pButton) {
    Entry* entry = EntryOf(pButton);
    if (!entry || entry->nDocType == -1) return;
    // Copied because a slot on sgl_OnClose may delete the entry; DeleteDoc then finds no such id
    // and returns.
    const int type = entry->nDocType, id = entry->nDocID;
    emit sgl_OnClose(type, id);
    DeleteDoc(type, id);
}
