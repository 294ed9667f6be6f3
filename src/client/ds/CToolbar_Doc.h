#ifndef CLIENT_DS_CTOOLBAR_DOC_H
#define CLIENT_DS_CTOOLBAR_DOC_H

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

class CMyButton;

// The document tabs: one button per open document between a previous and a next arrow, of
// which at most a fixed number of slots are visible at a time. GUI thread only.
class CToolbar_Doc : public QWidget {
    Q_OBJECT

public:
    // Document type -1 marks the arrows, whose ids are 0 (previous) and 1 (next).
    struct Entry {
        int nDocType;
        int nDocID;
        CMyButton* button;  // owned
    };

    CToolbar_Doc(QWidget* parent, int nViewCount);
    ~CToolbar_Doc() override;

    CMyButton* AddButton(QRect rect, const QString& normal, const QString& mouseOver,
                         const QString& pressed, const QString& text, bool closable,
                         const QString& selected, bool show);
    void AddDoc(int nDocType, int nDocID, const QString& name);
    void DeleteDoc(int nDocType, int nDocID);
    void SetCurrentDoc(int nDocType, int nDocID);
    bool NextDoc();
    bool PrevDoc();
    void DeleteButton(int nDocType, int nDocID);
    void DeleteButton(CMyButton* button);
    void RefreshDocButton();
    bool IsViewInTool(int nDocType, int nDocID) const;
    QList<Entry*> GetButtonList() const { return m_buttons; }
    QList<Entry*> GetVisibleList() const { return m_visible; }
    void Cleanup();
    void RemoveAllButton();

signals:
    void sgl_OnClose(int nDocType, int nDocID);
    void sgl_OnClicked(int nDocType, int nDocID, bool bSelected);

public slots:
    void OnButtonClose(CMyButton* pButton);
    void OnButtonClicked(CMyButton* pButton, int nBtnStateIndex);

private:
    static constexpr int kSlotWidth = 80;
    static constexpr int kArrowWidth = 20;
    static constexpr int kHeight = 52;

    void AddArrows();
    Entry* EntryOf(CMyButton* button) const;
    int IndexOfDoc(int nDocID) const;  // in the button list, from 2 on; -1 when absent

    QList<Entry*> m_buttons;
    QList<Entry*> m_visible;
    int m_nViewCount;
};

#endif
