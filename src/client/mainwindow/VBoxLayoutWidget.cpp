/*
 * Fills a narrow toolbar with four picture buttons and passes their clicks on by name. The
 * constructor creates the toolbar, connects its click signal and then adds the buttons, which
 * belong to the toolbar from there on. A click travels from the toolbar through onButtonClicked to
 * this widget's own buttonClicked signal, so no layout or window change is made here.
 */
#include "client/mainwindow/VBoxLayoutWidget.h"

#include <QResizeEvent>

#include "client/toolbar/MutiFunctionButton.h"
#include "client/toolbar/MyButton.h"
#include "client/toolbar/ToolBarWidget.h"

namespace {
const QString kSkin = QStringLiteral(":/src/skin/lessvideo/");
constexpr int kTitleLeft = 6;

// The picture argument is a stem: "min" gives min1.png as the normal image and min2.png as the on
// image, both under kSkin.
MyButton* PlainButton(const QString& name, const QString& picture) {
    MyButton* button = new MyButton;
    button->setTitle(name, QFont("Heiti SC", 14));
    button->m_normalImage = kSkin + picture + "1.png";
    button->m_onImage = kSkin + picture + "2.png";
    return button;
}

// Index 0 of each list belongs to the first function and index 1 to the second, so names and
// pictures must keep the same order.
MutiFunctionButton* TwoFunctions(const QString& first, const QString& firstPicture,
                                 const QString& second, const QString& secondPicture) {
    return new MutiFunctionButton(2, {first, second},
                                  {kSkin + firstPicture + "1.png", kSkin + secondPicture + "1.png"},
                                  {kSkin + firstPicture + "2.png", kSkin + secondPicture + "2.png"},
                                  {QString(), QString()}, QString());
}
}  // namespace

VBoxLayoutWidget::VBoxLayoutWidget(QWidget* parent)
    : QWidget(parent), toolBar(new ToolBarWidget(this)) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                   Qt::WindowStaysOnTopHint);
    toolBar->m_background = kSkin + "Notransp.png";
    toolBar->show();
    toolBar->setSize(QSize(width(), toolbarHeight));
    toolBar->m_titleLeft = kTitleLeft;
    toolBar->setTitle(title, QFont("Heiti SC", 12));
    connect(toolBar, &ToolBarWidget::buttonClicked, this, &VBoxLayoutWidget::onButtonClicked);
    toolBar->setSize(QSize(toolbarWidth, toolbarHeight));

    toolBar->addButton(PlainButton(QStringLiteral("最小化"), "min"), ToolBarWidget::AlignRight,
                       buttonWidth);
    viewButton = TwoFunctions(QStringLiteral("主讲人视图"), "zhujiangren",
                              QStringLiteral("平铺视图"), "pingpu");
    toolBar->addButton(viewButton, ToolBarWidget::AlignRight, buttonWidth);
    scaleButton = TwoFunctions(QStringLiteral("比例_4"), "43", QStringLiteral("比例_16"), "169");
    toolBar->addButton(scaleButton, ToolBarWidget::AlignRight, buttonWidth);
    toolBar->addButton(PlainButton(QStringLiteral("最大化"), "max"), ToolBarWidget::AlignRight,
                       buttonWidth);
    // At the default sizes the four buttons take 4 x 24 = 96 of these 180 pixels, which leaves 84
    // for the title.
    setMinimumSize(180, toolbarHeight);
}

void VBoxLayoutWidget::onButtonClicked(QString name) { emit buttonClicked(name); }

void VBoxLayoutWidget::resizeEvent(QResizeEvent* event) {
    // Only the width follows the window; the bar keeps toolbarHeight even when this widget is made
    // taller.
    toolBar->setSize(QSize(event->size().width(), toolbarHeight));
    QWidget::resizeEvent(event);
}

// The toolbar paints itself.
void VBoxLayoutWidget::paintEvent(QPaintEvent*) {}
