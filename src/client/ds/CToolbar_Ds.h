#ifndef CLIENT_DS_CTOOLBAR_DS_H
#define CLIENT_DS_CTOOLBAR_DS_H

#include <QWidget>

class CMyButton;
class CToolbar_Doc;
class QSlider;

// The document panel's 52-pixel toolbar: the document tabs on the left; on the right the
// display-mode button (fit or actual size), the zoom slider in percent, the save button and
// the screen-mode button. GUI thread only.
class CToolbar_Ds : public QWidget {
    Q_OBJECT

public:
    explicit CToolbar_Ds(QWidget* parent);

    void NewDoc(int nDocType, int nDocID, const QString& name);
    void CloseDoc(int nDocType, int nDocID);
    void SetCurrentPage(int nDocType, int nDocID);
    void Cleanup();
    void ChangeSize(int width, int height);
    // Shows a scale as a percentage, 25..400, without reporting a change.
    void SetZoomValue(float scale);
    float GetZoomValue() const;
    void SetDocDisplayMode(int mode);
    int GetDocDisplayMode() const;
    // 0 normal window; 1 and 3 full screen or minimised; other states change nothing.
    void WindowModeChange(int state);

    CToolbar_Doc* Tabs() const { return m_tabs; }
    QWidget* RightPane() const { return m_rightPane; }
    CMyButton* DisplayModeButton() const { return m_displayMode; }
    CMyButton* SaveButton() const { return m_save; }
    CMyButton* ScreenModeButton() const { return m_screenMode; }
    QSlider* ZoomSlider() const { return m_slider; }

signals:
    void sgl_OnCloseDoc(int nDocType, int nDocID);
    void sgl_OnSwitchDoc(int nDocType, int nDocID, bool bChecked);
    void sgl_OnScreenModeChange(int nScreenMode);
    void sgl_OnScaleChanged(float fScale);
    void sgl_OnDocDisplayModeChange(int nDisplayMode);
    void sgl_OnDocSave();

public slots:
    void OnButtonClose(int nDocType, int nDocID);
    void OnButtonClicked(int nDocType, int nDocID, bool bChecked);
    void slot_OnScreenModeChange(CMyButton* pBtnPtr, int nScreenMode);
    void slot_OnDocDisplayModeChange(CMyButton* pBtnPtr, int nDisplayMode);
    void slot_OnDocSave(CMyButton* pBtnPtr, int nIndex);
    void slot_sliedrReleased();
    void slot_OnValueChanged(int iValue);

private:
    static constexpr int kSlots = 4;
    static constexpr int kHeight = 52;

    void ConnectSlider();

    QWidget* m_leftPane;
    QWidget* m_rightPane;
    int m_nLeftWidth;
    int m_nRightWidth = 385;
    int m_nMinWidth;
    CToolbar_Doc* m_tabs;
    CMyButton* m_screenMode;
    CMyButton* m_displayMode;
    CMyButton* m_save;
    QSlider* m_slider;
};

#endif
