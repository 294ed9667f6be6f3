/*
 * Lays out a toolbar from a left pane with the document tabs and a right pane with display mode,
 * zoom, save and screen mode controls. Document calls are handed to the tab strip, whose signals
 * are passed on under this class's own names. The right-hand controls report clicks and the
 * release of the slider as signals, and the setters let the owner bring them in line with its own
 * state. The slider works in whole percent, while callers and signals use a scale in which 1.0 is
 * 100 percent.
 */
#include "client/ds/CToolbar_Ds.h"

#include <QSlider>
#include <algorithm>

#include "client/ds/CToolbar_Doc.h"
#include "client/toolbar/CMyButton.h"

namespace {
QString Skin(const char* name) { return QString(":/src/skin/ds/") + name; }

void Quiet(QWidget* widget) {
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setAutoFillBackground(true);
    widget->setMouseTracking(true);
}

CMyButton* ImageButton(QWidget* parent, QRect rect, const char* base) {
    const QString name(base);
    return new CMyButton(parent, rect, Skin(qPrintable(name + "_normal.png")),
                         Skin(qPrintable(name + "_mouseover.png")),
                         Skin(qPrintable(name + "_keypress.png")), QString(), false);
}

void AddState(CMyButton* button, const char* base) {
    const QString name(base);
    button->AddStateIcon(Skin(qPrintable(name + "_normal.png")),
                         Skin(qPrintable(name + "_mouseover.png")),
                         Skin(qPrintable(name + "_keypress.png")), QString(), false);
}
}  // namespace

CToolbar_Ds::CToolbar_Ds(QWidget* parent) : QWidget(parent) {
    Quiet(this);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    m_leftPane = new QWidget(this);
    Quiet(m_leftPane);
    m_leftPane->setStyleSheet("background-color: rgba(0, 0, 0, 0);");
    m_tabs = new CToolbar_Doc(m_leftPane, kSlots);
    // Must equal the width CToolbar_Doc gives itself, four 80-pixel slots and two 20-pixel arrows:
    // 4 * 80 + 40 = 360.
    m_nLeftWidth = kSlots * 80 + 40;
    m_leftPane->setGeometry(0, 0, m_nLeftWidth, kHeight);
    m_tabs->show();
    connect(m_tabs, &CToolbar_Doc::sgl_OnClose, this, &CToolbar_Ds::OnButtonClose);
    connect(m_tabs, &CToolbar_Doc::sgl_OnClicked, this, &CToolbar_Ds::OnButtonClicked);

    m_rightPane = new QWidget(this);
    Quiet(m_rightPane);
    m_rightPane->setStyleSheet("background-color: rgba(0, 0, 0, 0);");
    m_displayMode = ImageButton(m_rightPane, QRect(0, 0, 45, kHeight), "btn_ds_displaymode1to1");
    AddState(m_displayMode, "btn_ds_displaymodeautosize");
    connect(m_displayMode, &CMyButton::sgl_OnClicked, this,
            &CToolbar_Ds::slot_OnDocDisplayModeChange);
    m_slider = new QSlider(Qt::Horizontal, m_rightPane);
    m_slider->setGeometry(60, 0, 150, kHeight);
    m_slider->setTickPosition(QSlider::NoTicks);
    m_slider->setRange(25, 400);
    m_slider->setPageStep(1);
    m_slider->setFocusPolicy(Qt::NoFocus);
    ConnectSlider();
    m_save = ImageButton(m_rightPane, QRect(225, 0, 80, kHeight), "btn_ds_save");
    connect(m_save, &CMyButton::sgl_OnClicked, this, &CToolbar_Ds::slot_OnDocSave);
    // This last button ends at 305 + 80 = 385, which is m_nRightWidth; a wider control needs that
    // value changed too.
    m_screenMode = ImageButton(m_rightPane, QRect(305, 0, 80, kHeight), "btn_ds_screenfull");
    AddState(m_screenMode, "btn_ds_screensmall");
    connect(m_screenMode, &CMyButton::sgl_OnClicked, this, &CToolbar_Ds::slot_OnScreenModeChange);
    m_rightPane->setGeometry(m_nLeftWidth, 0, m_nRightWidth, kHeight);

    m_nMinWidth = m_nLeftWidth + m_nRightWidth;
    setMinimumSize(m_nMinWidth, kHeight);
}

void CToolbar_Ds::ConnectSlider() {
    // Only the release is connected, so a drag reports one final scale instead of one for each
    // step.
    connect(m_slider, &QSlider::sliderReleased, this, &CToolbar_Ds::slot_sliedrReleased);
}

void CToolbar_Ds::NewDoc(int nDocType, int nDocID, const QString& name) {
    m_tabs->AddDoc(nDocType, nDocID, name);
}

void CToolbar_Ds::CloseDoc(int nDocType, int nDocID) { m_tabs->DeleteDoc(nDocType, nDocID); }

void CToolbar_Ds::SetCurrentPage(int nDocType, int nDocID) {
    m_tabs->SetCurrentDoc(nDocType, nDocID);
}

void CToolbar_Ds::Cleanup() { m_tabs->RemoveAllButton(); }

void CToolbar_Ds::ChangeSize(int width, int height) {
    resize(width, height);
    // The right pane sticks to the right edge while there is room: the minimum is 360 + 385 = 745,
    // so a width of 1000 puts it at 615. At 745 or less it stays at 360, right after the tabs.
    m_rightPane->move(width > m_nMinWidth ? width - m_nRightWidth : m_leftPane->width(), 0);
}

void CToolbar_Ds::SetZoomValue(float scale) {
    // This disconnect needs the ConnectSlider below: without it later drags would go unreported,
    // and connecting twice would report them twice.
    disconnect(m_slider, &QSlider::sliderReleased, this, &CToolbar_Ds::slot_sliedrReleased);
    // Clamped before the cast, which drops fractions: 0.1 becomes 25, 5.0 becomes 400 and 1.337
    // becomes 133.
    const float percent =
        std::max(std::min(scale * 100.0f, float(m_slider->maximum())), float(m_slider->minimum()));
    m_slider->setValue(static_cast<int>(percent));
    ConnectSlider();
}

float CToolbar_Ds::GetZoomValue() const { return m_slider->value() / 100.0f; }

void CToolbar_Ds::SetDocDisplayMode(int mode) { m_displayMode->SetState(mode); }

int CToolbar_Ds::GetDocDisplayMode() const { return m_displayMode->GetState(); }

void CToolbar_Ds::WindowModeChange(int state) {
    if (state == 0) m_screenMode->SetState(0);
    if (state == 1 || state == 3) m_screenMode->SetState(1);
}

void CToolbar_Ds::OnButtonClose(int nDocType, int nDocID) { emit sgl_OnCloseDoc(nDocType, nDocID); }

void CToolbar_Ds::OnButtonClicked(int nDocType, int nDocID, bool bChecked) {
    emit sgl_OnSwitchDoc(nDocType, nDocID, bChecked);
}

void CToolbar_Ds::slot_OnScreenModeChange(CMyButton*, int nScreenMode) {
    emit sgl_OnScreenModeChange(nScreenMode);
}

void CToolbar_Ds::slot_OnDocDisplayModeChange(CMyButton*, int nDisplayMode) {
    emit sgl_OnDocDisplayModeChange(nDisplayMode);
}

void CToolbar_Ds::slot_OnDocSave(CMyButton*, int) { emit sgl_OnDocSave(); }

void CToolbar_Ds::slot_sliedrReleased() { slot_OnValueChanged(m_slider->value()); }

void CToolbar_Ds::slot_OnValueChanged(int iValue) {
    // The mode changes before the signal goes out, so a listener calling GetDocDisplayMode gets
    // the new one. A value of 150 is sent as 1.5.
    m_displayMode->SetState(1);
    emit sgl_OnScaleChanged(iValue / 100.0f);
}
