/*
 * Adds a toolbar to the video area and keeps the area as large as its parent. A click arrives in
 * onToorBarButtonClicked by name and either changes the view model directly or goes out as a
 * signal, as with the screen mode. Changes made elsewhere come back through the onChange slots and
 * slot_WindwosStateChangeByMainForm, which also set the matching button. The toolbar and its
 * holder are created and destroyed together, and mouse movement over the area kicks the holder.
 */
#include "client/mainwindow/VideoWidget.h"

#include <QDebug>
#include <QEvent>
#include <QResizeEvent>

#include "client/mainwindow/MyselfVideoHolder.h"
#include "client/toolbar/MutiFunctionButton.h"
#include "client/toolbar/MyButton.h"
#include "client/toolbar/ToolBarHolder.h"
#include "client/toolbar/ToolBarWidget.h"

namespace {
const QString kSkin = QStringLiteral(":/src/skin/video/");
constexpr int kHideDelayMs = 5000;

// The order is normal, on, down, and callers index it that way: Looks("qp.png")[1] is
// :/src/skin/video/on/qp.png.
QStringList Looks(const QString& file) {
    return {kSkin + "normal/" + file, kSkin + "on/" + file, kSkin + "down/" + file};
}

MutiFunctionButton* TwoFunctions(const QString& first, const QString& firstFile,
                                 const QString& second, const QString& secondFile,
                                 const QString& text) {
    const QStringList a = Looks(firstFile), b = Looks(secondFile);
    // Looks groups the pictures by function, while the button wants them grouped by look, so index
    // 0 of both lists forms the normal pair, index 1 the on pair and index 2 the down pair.
    return new MutiFunctionButton(2, {first, second}, {a[0], b[0]}, {a[1], b[1]}, {a[2], b[2]},
                                  text);
}

MyselfVideoHolder* Holder() {
    if (!MyselfVideoHolder::_self) MyselfVideoHolder::_self = new MyselfVideoHolder;
    return MyselfVideoHolder::_self;
}
}  // namespace

// The base constructor has already run its own reset() but cannot reach this class's override, so
// the toolbar is built here. The event filter on the parent keeps the area filling it after later
// resizes.
VideoWidget::VideoWidget(QWidget* parent) : VideoDisplayWidget(QSize(316, 179), parent) {
    createToolbar();
    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
}

// The holder works on the toolbar, so it goes first; the toolbar is a child and is destroyed later
// by the QWidget destructor.
VideoWidget::~VideoWidget() { delete m_holder; }

void VideoWidget::createToolbar() {
    if (m_toolbar) return;
    m_toolbar = new ToolBarWidget(this);
    m_toolbar->m_background = kSkin + "background.png";
    m_toolbar->show();
    m_toolbar->setSize(QSize(width(), kToolbarHeight));
    m_toolbar->setTitle(QStringLiteral("视频模式"), QFont("Heiti SC", 14));

    delete m_holder;
    m_holder = new ToolBarHolder(m_toolbar, ToolBarHolder::KickTop, kHideDelayMs);
    connect(m_toolbar, &ToolBarWidget::buttonClicked, this, &VideoWidget::onToorBarButtonClicked);
    connect(m_toolbar, &ToolBarWidget::active, this, &VideoWidget::onToolBarActive);
    connect(m_toolbar, &ToolBarWidget::inactive, this, &VideoWidget::onToolBarInactive);

    m_viewModeButton = TwoFunctions(QStringLiteral("主讲人视图"), "zjrst.png",
                                    QStringLiteral("平铺视图"), "ppst.png", QString());
    m_toolbar->addButton(m_viewModeButton, ToolBarWidget::AlignRight, kButtonWidth);
    // Function 0 carries the name that switches to 4:3, which suits a fresh area, since the base
    // reset starts with 16:9. The names given here must match the strings compared in
    // onToorBarButtonClicked.
    m_aspectButton = TwoFunctions(QStringLiteral("比例_4"), "bl_16.png", QStringLiteral("比例_16"),
                                  "bl_4.png", QStringLiteral("比例"));
    m_toolbar->addButton(m_aspectButton, ToolBarWidget::AlignRight, kButtonWidth);
    m_floatingButton = new MyButton;
    m_floatingButton->setTitle(QStringLiteral("浮动视频"), QFont("Heiti SC", 14));
    const QStringList floatingLooks = Looks("fdsp.png");
    m_floatingButton->m_normalImage = floatingLooks[0];
    m_floatingButton->m_onImage = floatingLooks[1];
    m_floatingButton->m_downImage = floatingLooks[2];
    m_toolbar->addButton(m_floatingButton, ToolBarWidget::AlignRight, kButtonWidth);
    m_screenButton =
        TwoFunctions(QStringLiteral("全屏"), "qp.png", QStringLiteral("窗口"), "ck.png", QString());
    m_toolbar->addButton(m_screenButton, ToolBarWidget::AlignRight, kButtonWidth);
    m_holder->start();
}

// The holder is deleted before the toolbar it was given. The button pointers are cleared because
// the buttons belong to the toolbar and go with it.
void VideoWidget::destroyToolbar() {
    delete m_holder;
    m_holder = nullptr;
    delete m_toolbar;
    m_toolbar = nullptr;
    m_viewModeButton = m_aspectButton = m_screenButton = nullptr;
    m_floatingButton = nullptr;
}

// Every button returns to its first function with the rebuilt toolbar.
void VideoWidget::reset() {
    // The base reset leaves the plane layout and 16:9, the state that the first functions of the
    // rebuilt buttons stand for.
    VideoDisplayWidget::reset();
    destroyToolbar();
    createToolbar();
}

// The clicked function's name is the command, and a name that matches no branch does nothing.
// Layout changes are applied here and also announced, a tile shape is only applied, and the screen
// mode is only requested: 1 for full screen, 0 for a window.
void VideoWidget::onToorBarButtonClicked(QString name) {
    qDebug() << "onToorBarButtonClicked:" << name;
    if (name == QStringLiteral("全屏")) {
        emit sgl_OnScreenModeChange(1);
    } else if (name == QStringLiteral("窗口")) {
        emit sgl_OnScreenModeChange(0);
    } else if (name == QStringLiteral("比例_16")) {
        viewModel()->changeFraction(VideoViewModel::Fraction16x9, size());
    } else if (name == QStringLiteral("比例_4")) {
        viewModel()->changeFraction(VideoViewModel::Fraction4x3, size());
    } else if (name == QStringLiteral("主讲人视图")) {
        switchToMasterModel();
        emit changeViewModelSignal(VideoViewModel::ViewModelMaster);
    } else if (name == QStringLiteral("平铺视图")) {
        switchToPlaneModel();
        emit changeViewModelSignal(VideoViewModel::ViewModelPlane);
    } else if (name == QStringLiteral("浮动视频")) {
        emit setChangeLittel();
    }
}

// Follows a layout chosen elsewhere without emitting changeViewModelSignal, so the change is not
// sent back. The button is set to the function for the other layout: the master view selects
// function 1, whose click returns to the plane view.
void VideoWidget::onChangeViewModel(VideoViewModel::ViewModelType type) {
    changeViewModel(type);
    if (type == VideoViewModel::ViewModelMaster)
        m_viewModeButton->changed2Function(1);
    else if (type == VideoViewModel::ViewModelPlane)
        m_viewModeButton->changed2Function(0);
}

void VideoWidget::onChangeFraction(VideoViewModel::VideoFraction fract) {
    viewModel()->changeFraction(fract, size());
    // The button again offers the shape not in use: with 16:9 it is set to function 0, the switch
    // to 4:3.
    if (fract == VideoViewModel::Fraction16x9)
        m_aspectButton->changed2Function(0);
    else if (fract == VideoViewModel::Fraction4x3)
        m_aspectButton->changed2Function(1);
}

void VideoWidget::slot_WindwosStateChangeByMainForm(int nScreenMode) {
    qDebug() << "slot_WindwosStateChangeByMainForm ScreenMode=" << nScreenMode;
    // Any nonzero mode counts as full screen and selects function 1, whose click asks for the
    // window again.
    m_screenButton->changed2Function(nScreenMode != 0 ? 1 : 0);
}

void VideoWidget::onToolBarActive() { m_holder->hold(); }

void VideoWidget::onToolBarInactive() { m_holder->not_hold(); }

void VideoWidget::onMouseEnter() { m_holder->alwaysHide(false); }

void VideoWidget::onMouseLeave() { m_holder->alwaysHide(true); }

void VideoWidget::onNewVideoNotify() {
    // A new tile is a younger sibling and would be stacked above the toolbar, so the bar is raised
    // again.
    if (m_toolbar) m_toolbar->raise();
}

// The join-with-video-closed setting acts once: the first attempt after joining closes the own
// video instead of showing it.
bool VideoWidget::onOpenMyselfVideo() {
    MyselfVideoHolder* holder = Holder();
    // With both flags set, the first attempt clears them and returns false, which makes onNewVideo
    // stop before it creates a tile. The second attempt then fails this test, opens the camera and
    // returns true.
    if (m_bJoined && holder->disabled) {
        onCloseMyselftVideo();
        holder->disabled = false;
        m_bJoined = false;
        return false;
    }
    holder->open(QString());
    emit openMyVideoSignal();
    return true;
}

void VideoWidget::onCloseMyselftVideo() { emit closeMyVideoSignal(); }

void VideoWidget::myResolutionChanged(ulong, int width, int height) {
    MyselfVideoHolder* holder = Holder();
    holder->close();
    // The product is taken in 64 bits because 65536 x 65536 would overflow an int. The sign checks
    // are needed as well, since a negative product would pass the limit and two negative sides
    // give a positive one. A rejected size falls back to 640 x 480.
    if (qint64(width) * height <= kMaxLocalPixels && width > 0 && height > 0)
        holder->open(QString(), width, height);
    else
        holder->open(QString(), 640, 480);
}

void VideoWidget::resizeEvent(QResizeEvent* event) {
    VideoDisplayWidget::resizeEvent(event);
    // The bar does not exist while the base class is being constructed or between destroyToolbar
    // and createToolbar, hence the check.
    if (m_toolbar) m_toolbar->setSize(QSize(event->size().width(), kToolbarHeight));
}

void VideoWidget::showEvent(QShowEvent* event) {
    VideoDisplayWidget::showEvent(event);
    if (m_toolbar) m_toolbar->move(0, 0);
}

void VideoWidget::mouseMoveEvent(QMouseEvent* event) {
    // Plain movement gets here without a pressed button because the base constructor turned mouse
    // tracking on.
    if (m_holder) m_holder->kick();
    VideoDisplayWidget::mouseMoveEvent(event);
}

bool VideoWidget::eventFilter(QObject* watched, QEvent* event) {
    // Qt sends the resize event after the parent's geometry has changed, so rect() is already the
    // new size. Returning false lets the parent handle the event itself too.
    if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return false;
}
