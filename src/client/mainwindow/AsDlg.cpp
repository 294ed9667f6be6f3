#include "client/mainwindow/AsDlg.h"

#include <QCursor>
#include <QDebug>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {

const int kBarHeight = 52;
const int kBarTimeoutMs = 5000;
const QColor kBackground(30, 30, 30);
const char* const kBackToWindowIcon = ":/src/skin/as/ck.png";
const char* const kFullScreenIcon = ":/src/skin/as/qp.png";

}  // namespace

AsDlg::AsDlg(QWidget* parent)
    : QWidget(parent),
      m_bar(new QWidget(this)),
      m_button(new QPushButton(m_bar)),
      m_barTimer(new QTimer(this)) {
    m_ui.setupUi(this);
    setMouseTracking(true);
    m_bar->setGeometry(0, 0, 1000, kBarHeight);
    m_bar->setStyleSheet("background-color: rgba(46, 46, 46, 200);");
    auto* layout = new QHBoxLayout(m_bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    layout->addWidget(m_button);
    m_button->setMinimumSize(80, kBarHeight);
    m_button->setMaximumSize(80, kBarHeight);
    m_button->setIconSize(QSize(80, kBarHeight));
    m_button->setIcon(QIcon(kBackToWindowIcon));
    connect(m_button, &QPushButton::clicked, this, &AsDlg::OnBtnClick);
    connect(m_barTimer, &QTimer::timeout, this, &AsDlg::OnTimer);
    m_barTimer->start(kBarTimeoutMs);
}

void AsDlg::showFullScreenIcon(bool fullScreenFlag) {
    m_button->setIcon(QIcon(fullScreenFlag ? kBackToWindowIcon : kFullScreenIcon));
    m_fullScreen = fullScreenFlag;
}

void AsDlg::OnStartDeskTop_Browser() {
    qDebug() << "屏幕共享开始!";
    showFullScreenIcon(true);
    m_bar->show();
    emit sgl_startDeskTop();
}

void AsDlg::OnInitialize_Browser(int width, int height) {
    qDebug() << "屏幕共享初始化分辨率!";
    m_frameWidth = width;
    m_frameHeight = height;
}

void AsDlg::OnRecieveData_Browser(const AsFrame& frame) {
    m_hasFrame = false;
    m_frame = frame;
    m_frameWidth = frame.width;
    m_frameHeight = frame.height;
    m_hasFrame = true;
    repaint();
}

void AsDlg::dropFrame() {
    m_hasFrame = false;
    m_frame = AsFrame();
}

void AsDlg::OnStopDeskTop_Browser() {
    qDebug() << "屏幕共享停止!";
    dropFrame();
    emit sgl_stopDeskTop();
}

void AsDlg::cleanUp() { dropFrame(); }

void AsDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int W = width();
    const int H = height();
    // A frame shorter than its size says is never read: the background stands in for it.
    if (!m_hasFrame || !m_frame.isComplete() || H <= 0) {
        painter.fillRect(rect(), kBackground);
        return;
    }
    const int w = m_frame.width;
    const int h = m_frame.height;
    const QImage image(reinterpret_cast<const uchar*>(m_frame.bytes.constData()), w, h,
                       m_frame.rowBytes(), QImage::Format_RGB888);
    if (float(W) / float(H) >= float(w) / float(h)) {
        const int scaledWidth = w * H / h;
        const int bar = (W - scaledWidth) / 2;
        painter.fillRect(QRect(0, 0, bar, H), kBackground);
        painter.fillRect(QRect(W - bar, 0, bar, H), kBackground);
        painter.drawImage(QRect(bar, 0, scaledWidth, H), image);
    } else {
        const int scaledHeight = h * W / w;
        const int bar = (H - scaledHeight) / 2;
        painter.fillRect(QRect(0, 0, W, bar), kBackground);
        painter.fillRect(QRect(0, H - bar, W, bar), kBackground);
        painter.drawImage(QRect(0, bar, W, scaledHeight), image);
    }
}

void AsDlg::resizeEvent(QResizeEvent* event) {
    m_bar->resize(event->size().width(), kBarHeight);
    QWidget::resizeEvent(event);
}

void AsDlg::showBar() {
    if (m_bar->isHidden()) m_bar->show();
    m_barTimer->start(kBarTimeoutMs);
}

void AsDlg::hideBar() {
    m_bar->hide();
    m_barTimer->stop();
}

void AsDlg::mouseMoveEvent(QMouseEvent* event) {
    m_lastMousePos = event->pos();
    showBar();
    QWidget::mouseMoveEvent(event);
}

void AsDlg::enterEvent(QEvent* event) {
    showBar();
    QWidget::enterEvent(event);
}

void AsDlg::onMouseEnter() { showBar(); }

void AsDlg::onMainToolbarEvent(bool bShow) {
    if (bShow) showBar();
}

void AsDlg::onMouseLeave() { hideBar(); }

void AsDlg::leaveEvent(QEvent* event) {
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    if (cursor.x() < 0 || cursor.x() > width() || cursor.y() < 0 || cursor.y() > height())
        hideBar();
    QWidget::leaveEvent(event);
}

void AsDlg::OnTimer() {
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    if (cursor.y() > kBarHeight || cursor == m_lastMousePos) hideBar();
}

void AsDlg::OnBtnClick(bool) {
    const bool wasFullScreen = m_fullScreen;
    showFullScreenIcon(!wasFullScreen);
    emit sgl_isFullScreen(wasFullScreen ? 0 : 1);
}

void AsDlg::onWindowStateChange(int state) {
    if (state == 0)
        showFullScreenIcon(false);
    else if (state == 1 || state == 3)
        showFullScreenIcon(true);
}
