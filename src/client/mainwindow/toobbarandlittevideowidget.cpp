/*
 * Turns pointer positions into two-digit region codes that choose both the cursor shape and the
 * kind of drag. A press fixes the code in region, and each move then applies the step since
 * lastGlobalPos either to the window's position or to one corner of its geometry. Layout and shape
 * clicks on the toolbar go two ways, out as a signal and straight into videoArea. The onChange
 * slots work in the other direction: they apply a choice made elsewhere and bring the toolbar
 * button in line, without emitting a signal from here.
 */
#include "client/mainwindow/toobbarandlittevideowidget.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>

#include "client/mainwindow/VBoxLayoutWidget.h"
#include "client/mainwindow/vboxlayoutVideowidget.h"
#include "client/toolbar/MutiFunctionButton.h"
#include "client/toolbar/ToolBarWidget.h"

toobbarandlittevideowidget::toobbarandlittevideowidget(QWidget* parent)
    : QWidget(parent),
      videoArea(new vboxlayoutVideowidget(this)),
      toolbarRow(new VBoxLayoutWidget(this)),
      gridLayout(new QGridLayout(this)) {
    setWindowFlags(floatingFlags());
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_MouseTracking);
    setFocusPolicy(Qt::ClickFocus);
    toolbarRow->resize(width(), toolbarHeight);
    videoArea->setGeometry(0, toolbarHeight, width(), height() - toolbarHeight);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    gridLayout->addWidget(toolbarRow, 0, 0);
    gridLayout->addWidget(videoArea, 1, 0);
    gridLayout->setRowStretch(0, 1);
    gridLayout->setRowStretch(1, 1);
    connect(toolbarRow, &VBoxLayoutWidget::buttonClicked, this,
            &toobbarandlittevideowidget::onToorBarButtonClicked);
    // The height is the 26 of the toolbar row plus the video area's own minimum of 120; the width
    // is that area's minimum too.
    setMinimumSize(180, 146);
}

namespace {

// The columns on the left of a picture that it leaves clear.
int ClearColumns(const QImage& picture) {
    // Scans column by column from the left and stops at the first pixel that is not fully
    // transparent. A fully clear picture gives its whole width, and one that failed to load gives
    // 0.
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            if (qAlpha(picture.pixel(x, y)) > 0) return x;
    return picture.width();
}

QFont CaptionFont() {
    QFont font("Heiti SC");
    font.setPointSize(12);
    return font;
}

}  // namespace

void toobbarandlittevideowidget::setCaption(const QString& name, int count) {
    const QString people = QStringLiteral("等") + QString::number(count) + QStringLiteral("人");
    ToolBarWidget* bar = toolbarRow->toolBar;
    // The title's room: from its left offset to the first button's picture; the buttons fill the
    // row's right end, the minimise button first.
    static const int clear = ClearColumns(QImage(QStringLiteral(":/src/skin/lessvideo/min1.png")));
    // For instance, a title offset of 5, buttons 25 wide and 3 clear columns would leave 180 - 5 -
    // 100 + 3 = 78 pixels.
    const int room = kLittleWidth - bar->m_titleLeft - kButtons * toolbarRow->buttonWidth + clear;
    const QString whole = name + people;
    const bool fits = QFontMetrics(CaptionFont()).horizontalAdvance(whole) <= room;
    // A name under four characters stays whole even when it is too wide, since cutting it to three
    // would save nothing. A longer one, such as "Alexander" with a count of 12, becomes
    // "Ale...等12人" when it does not fit.
    const QString caption =
        name.size() < 4 || fits ? whole : name.left(3) + QStringLiteral("...") + people;
    bar->setTitle(caption, CaptionFont());
    bar->update();
}

// The result is the column, despite the name. At width 180, x = 19 gives 1, 20 to 160 give 2, and
// 161 gives 3.
int toobbarandlittevideowidget::countRow(QPoint position) const {
    if (position.x() < kEdgeBand) return 1;
    if (position.x() > width() - kEdgeBand) return 3;
    return 2;
}

// The toolbar row is tested first and includes its lower limit. At height 146, y = 26 adds 10, 27
// to 126 add 20, and 127 adds 30, so column 3 at y = 140 gives 33.
int toobbarandlittevideowidget::countFlag(QPoint position, int column) const {
    if (position.y() <= toolbarHeight) return column + 10;
    if (position.y() > height() - kEdgeBand) return column + 30;
    return column + 20;
}

void toobbarandlittevideowidget::setCursorType(int code) {
    switch (code) {
        case 11:
        case 33:
            setCursor(Qt::SizeFDiagCursor);
            break;
        case 31:
            setCursor(Qt::SizeBDiagCursor);
            break;
        case 12:
        case 13:
            setCursor(Qt::ArrowCursor);
            break;
        // Takes in 21, 22, 23 and 32: the middle row and the centre of the bottom band.
        default:
            setCursor(Qt::OpenHandCursor);
            break;
    }
}

// Buttons are told apart by name, and an unknown name does nothing. Minimising only emits, leaving
// the window's state to the receiver, while maximising also closes the window.
void toobbarandlittevideowidget::onToorBarButtonClicked(QString name) {
    if (name == QStringLiteral("最小化")) {
        emit setFormMin();
    } else if (name == QStringLiteral("最大化")) {
        emit setNormalScreen();
        close();
    } else if (name == QStringLiteral("主讲人视图")) {
        emit changeLittleVideoTypeSignal(VideoViewModel::ViewModelMaster);
        videoArea->changeViewModel(VideoViewModel::ViewModelMaster);
    } else if (name == QStringLiteral("平铺视图")) {
        emit changeLittleVideoTypeSignal(VideoViewModel::ViewModelPlane);
        videoArea->changeViewModel(VideoViewModel::ViewModelPlane);
    } else if (name == QStringLiteral("比例_16")) {
        emit changeLittleVideoFraceSignal(VideoViewModel::Fraction16x9);
        videoArea->viewModel()->changeFraction(VideoViewModel::Fraction16x9, videoArea->size());
    } else if (name == QStringLiteral("比例_4")) {
        emit changeLittleVideoFraceSignal(VideoViewModel::Fraction4x3);
        videoArea->viewModel()->changeFraction(VideoViewModel::Fraction4x3, videoArea->size());
    }
}

// The button is switched by index, 1 for the master view and 0 for the tiled one. Another type
// would reach the video area but leave the button as it is.
void toobbarandlittevideowidget::onChangeViewModelType(VideoViewModel::ViewModelType type) {
    videoArea->changeViewModel(type);
    if (type == VideoViewModel::ViewModelMaster)
        toolbarRow->viewButton->changed2Function(1);
    else if (type == VideoViewModel::ViewModelPlane)
        toolbarRow->viewButton->changed2Function(0);
}

// Same scheme as for the view: index 1 stands for 16:9 and 0 for 4:3.
void toobbarandlittevideowidget::onChangeFractionFract(VideoViewModel::VideoFraction fract) {
    videoArea->viewModel()->changeFraction(fract, videoArea->size());
    if (fract == VideoViewModel::Fraction16x9)
        toolbarRow->scaleButton->changed2Function(1);
    else if (fract == VideoViewModel::Fraction4x3)
        toolbarRow->scaleButton->changed2Function(0);
}

void toobbarandlittevideowidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressed = true;
    lastGlobalPos = event->globalPos();
    // Fixed at the press, so a drag keeps its kind even when the pointer leaves the band it began
    // in.
    region = countFlag(event->pos(), countRow(event->pos()));
}

void toobbarandlittevideowidget::mouseMoveEvent(QMouseEvent* event) {
    // Mouse tracking is on, so moves arrive without a button held and the cursor changes on mere
    // hovering too.
    const QPoint local = event->pos();
    if (local.x() >= 178 && local.y() <= 2)
        setCursor(Qt::ArrowCursor);
    else if (local.x() <= 5 && local.y() <= 5)
        setCursor(Qt::SizeFDiagCursor);
    else
        setCursorType(countFlag(local, countRow(local)));

    if (pressed) {
        const QPoint step = event->globalPos() - lastGlobalPos;
        // The middle of the toolbar and the centre of the window move it as a whole. Of the other
        // codes only the four corners act; 21, 23 and 32 leave the geometry unchanged.
        if (region == 12 || region == 22) {
            move(pos() + step);
        } else {
            QRect place = geometry();
            switch (region) {
                case 11:
                    // QRect moves just this corner and keeps the opposite one, so a step of (-10,
                    // -5) makes the window 10 wider and 5 taller.
                    place.setTopLeft(place.topLeft() + step);
                    break;
                case 13:
                    place.setTopRight(place.topRight() + step);
                    break;
                case 31:
                    place.setBottomLeft(place.bottomLeft() + step);
                    break;
                case 33:
                    place.setBottomRight(place.bottomRight() + step);
                    break;
                default:
                    break;
            }
            setGeometry(place);
        }
        // Without this the next step would include the distance already applied.
        lastGlobalPos = event->globalPos();
    }
    QWidget::mouseMoveEvent(event);
}

// The release of any button ends the drag, not just the left one.
void toobbarandlittevideowidget::mouseReleaseEvent(QMouseEvent*) {
    pressed = false;
    setCursor(Qt::ArrowCursor);
}

// QWidget's default passes a double click on to mousePressEvent; the empty override keeps the
// second click from starting a drag.
void toobbarandlittevideowidget::mouseDoubleClickEvent(QMouseEvent*) {}

// An override cursor set on the application would hide the shapes chosen with setCursor. This
// takes one off the stack, and does nothing when there is none.
void toobbarandlittevideowidget::enterEvent(QEvent*) { QGuiApplication::restoreOverrideCursor(); }

void toobbarandlittevideowidget::leaveEvent(QEvent*) { QGuiApplication::restoreOverrideCursor(); }

// Both rows get fixed heights, so the grid's equal stretch factors do not split the window in
// half: at 400 high the toolbar takes 26 and the video area 374.
void toobbarandlittevideowidget::resizeEvent(QResizeEvent* event) {
    toolbarRow->setFixedHeight(toolbarHeight);
    videoArea->setFixedHeight(event->size().height() - toolbarHeight);
    videoArea->move(0, toolbarHeight);
}

// The window itself paints nothing; its rows do.
void toobbarandlittevideowidget::paintEvent(QPaintEvent*) {}
