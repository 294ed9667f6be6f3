#ifndef ASDLG_H
#define ASDLG_H

#include <QPoint>
#include <QWidget>

#include "client/mainwindow/AsFrame.h"
#include "client/mainwindow/Ui_asdlg.h"

class QPushButton;
class QTimer;

// Shows a desktop that another participant shares: the latest frame scaled to fit between dark
// bars, and a control bar with a full-screen button that hides when the mouse rests. Frames come
// already copied from the sharing sink; each replaces the last. GUI thread only.
class AsDlg : public QWidget {
    Q_OBJECT

public:
    explicit AsDlg(QWidget* parent);

    void OnStartDeskTop_Browser();
    void OnStopDeskTop_Browser();
    void OnInitialize_Browser(int width, int height);
    // Forgets the frame without telling anybody; the leave calls it.
    void cleanUp();

    bool hasFrame() const { return m_hasFrame; }
    bool isFullScreenFlag() const { return m_fullScreen; }
    QWidget* controlBar() const { return m_bar; }
    QPushButton* fullScreenButton() const { return m_button; }
    QTimer* barTimer() const { return m_barTimer; }

signals:
    void sgl_startDeskTop();
    void sgl_stopDeskTop();
    void sgl_isFullScreen(int value);

public slots:
    void OnBtnClick(bool checked);
    void OnRecieveData_Browser(const AsFrame& frame);
    void OnTimer();
    void onMainToolbarEvent(bool bShow);
    void onMouseLeave();
    void onMouseEnter();
    void onWindowStateChange(int state);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void dropFrame();
    void showBar();
    void hideBar();
    void showFullScreenIcon(bool fullScreenFlag);

    Ui_asdlg m_ui;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    AsFrame m_frame;
    bool m_hasFrame = false;
    QWidget* m_bar;
    QPushButton* m_button;
    bool m_fullScreen = true;
    QTimer* m_barTimer;
    QPoint m_lastMousePos;
};

#endif  // ASDLG_H
