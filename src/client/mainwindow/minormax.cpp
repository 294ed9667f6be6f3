/*
 * Builds a two-button strip and swaps its look between lit and dimmed as the mouse enters and
 * leaves. A click comes from the inner toolbar as a button title, and one slot turns it into a
 * signal and closes the widget. Dragging is spread over the press, move and release handlers,
 * which share m_pressed, m_lastGlobalPos and the zone code taken at the press.
 */
#include "client/mainwindow/minormax.h"

#include <QMouseEvent>

#include "client/mainwindow/Ui_minormax.h"
#include "client/toolbar/MyButton.h"
#include "client/toolbar/ToolBarWidget.h"

namespace {

// The titles double as identifiers: the constructor gives them to the buttons and the click slot
// compares against them.
const char* const kRestore = "还原";
const char* const kMaximise = "最大化";
const char* const kBackground = ":/src/skin/lessvideo/Notransp.png";
const QString kPictures = ":/src/skin/lessvideo/";
// The bands at the edges, in pixels, that tell the press zones apart.
const int kBand = 20;

// Qt picks the colour group by window state, so all three are set; otherwise the bar would change
// colour on losing focus.
void setWindowColour(QWidget* widget, const QBrush& brush) {
    QPalette palette = widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Window, brush);
    widget->setPalette(palette);
}

}  // namespace

minormax::minormax(QWidget* parent) : QWidget(parent), ui(new Ui_minormax) {
    ui->setupUi(this);
    setAutoFillBackground(true);
    setMouseTracking(true);
    setWindowColour(this, QColor(70, 70, 70));

    m_toolBar = new ToolBarWidget(this);
    m_toolBar->m_background = kBackground;
    m_toolBar->show();
    m_toolBar->setSize(QSize(70, 40));
    setGeometry(50, 300, 59, 26);
    connect(m_toolBar, &ToolBarWidget::buttonClicked, this, &minormax::onToorBarButtonClicked);
    m_toolBar->setGeometry(5, 0, 53, 26);

    m_restoreBtn = makeButton(kRestore, kPictures + "huanyuan1.png", kPictures + "huanyuan2.png");
    m_toolBar->addButton(m_restoreBtn, ToolBarWidget::AlignCenter, 25);
    m_maxBtn = makeButton(kMaximise, kPictures + "max1.png", kPictures + "max2.png");
    m_toolBar->addButton(m_maxBtn, ToolBarWidget::AlignCenter, 25);

    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint);
    m_region = 0;
    m_pressed = false;
}

// The toolbar is a child widget and goes with this one; ui is freed by hand.
minormax::~minormax() { delete ui; }

MyButton* minormax::makeButton(const QString& name, const QString& normal, const QString& hover) {
    auto* button = new MyButton;
    QFont font("Heiti SC");
    font.setPointSize(14);
    button->setTitle(name, font);
    button->m_normalImage = normal;
    button->m_onImage = hover;
    return button;
}

// The signal goes out before close(), and an unknown name returns early and leaves the bar open.
void minormax::onToorBarButtonClicked(QString name) {
    if (name == kRestore)
        emit setChildParentEvent();
    else if (name == kMaximise)
        emit setMaxVideoEvent();
    else
        return;
    close();
}

void minormax::timerDone() {}

// At 59 x 26 the point (10, 5) gives 1 + 10 = 11, and (45, 22) gives 3 + 30 = 33. The top band is
// tested first, so it wins where the bands overlap.
int minormax::zoneOf(const QPoint& point) const {
    const int column = point.x() < kBand ? 1 : (point.x() > width() - kBand ? 3 : 2);
    const int row = point.y() < kBand ? 10 : (point.y() > height() - kBand ? 30 : 20);
    return column + row;
}

void minormax::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_pressed = true;
    m_lastGlobalPos = event->screenPos().toPoint();
    m_region = zoneOf(event->localPos().toPoint());
}

void minormax::mouseMoveEvent(QMouseEvent* event) {
    if (m_pressed) {
        const QPoint now = event->screenPos().toPoint();
        // The units digit is the column, so 13 and 33 both give 3 and the row plays no part in
        // dragging.
        const int column = m_region % 10;
        if (column == 1 || column == 3) move(pos() + (now - m_lastGlobalPos));
        // Each step counts from the previous event, so the position is stored even when the middle
        // column moves nothing.
        m_lastGlobalPos = now;
    }
    QWidget::mouseMoveEvent(event);
}

void minormax::mouseReleaseEvent(QMouseEvent*) { m_pressed = false; }

void minormax::setLooks(const QString& restoreNormal, const QString& maxNormal) {
    m_restoreBtn->m_normalImage = kPictures + restoreNormal;
    m_restoreBtn->m_onImage = kPictures + "huanyuan2.png";
    m_maxBtn->m_normalImage = kPictures + maxNormal;
    m_maxBtn->m_onImage = kPictures + "max2.png";
}

void minormax::enterEvent(QEvent* event) {
    // Ends a drag whose release did not reach the bar.
    m_pressed = false;
    setWindowOpacity(1.0);
    setWindowColour(this, QPixmap(kBackground));
    setAutoFillBackground(true);
    m_toolBar->m_background = kBackground;
    setLooks("huanyuan1.png", "max1.png");
    m_toolBar->update();
    QWidget::enterEvent(event);
}

void minormax::leaveEvent(QEvent* event) {
    setWindowOpacity(0.4);
    QPalette palette = this->palette();
    // An alpha of 102 out of 255 is 0.4, the same share as the window opacity above.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, backgroundRole(), QColor(0, 0, 0, 102));
    setPalette(palette);
    setAutoFillBackground(true);
    m_toolBar->m_background.clear();
    setLooks("huanyuan3.png", "max3.png");
    m_toolBar->update();
    QWidget::leaveEvent(event);
}

// The background still appears: with autoFillBackground set, Qt fills it from the palette before
// this runs.
void minormax::paintEvent(QPaintEvent*) {}

void minormax::showEvent(QShowEvent*) {}
