#ifndef TOOLBARWIDGET_H
#define TOOLBARWIDGET_H

#include <QWidget>

#include "client/toolbar/ToolBar.h"

class CenterToolBar;
class LeftToolBar;
class MyButton;
class RightToolBar;

// A toolbar drawn by one widget: a stretched background, an optional title and painted buttons in
// a left, a right and a centre group. Its own bar holds the three groups; the widget routes the
// mouse to them, so every button sees every event. GUI thread only.
class ToolBarWidget : public QWidget, public ToolBar {
    Q_OBJECT

public:
    enum Align { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };

    explicit ToolBarWidget(QWidget* parent);

    // The toolbar owns the button from here on.
    void addButton(MyButton* button, Align align, unsigned int width);
    // The button is not deleted; the caller owns it again.
    void delButton(MyButton* button, Align align);
    int titleLength() const;

    QSize size() const override;
    // Does nothing when the width cannot hold the groups and the title.
    void setSize(const QSize& size) override;
    void setTitle(const QString& text, const QFont& font) override;

    // Set by the owner; empty at first.
    QString m_background;
    // Where the title starts, in pixels from the left end.
    int m_titleLeft = 18;

signals:
    void buttonClicked(QString name);
    void active();
    void inactive();
    void toolbarEvent(bool shown);

public slots:
    void onButtonClicked(QString name);
    void onRepaint(QRect area);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ToolBar* group(Align align) const;

    LeftToolBar* m_left;
    RightToolBar* m_right;
    CenterToolBar* m_center;
};

#endif  // TOOLBARWIDGET_H
