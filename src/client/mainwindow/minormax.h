#ifndef MINORMAX_H
#define MINORMAX_H

#include <QPoint>
#include <QWidget>

class MyButton;
class ToolBarWidget;
class Ui_minormax;

// The small floating bar that stands in for the little-video window while it is minimised: a
// restore and a maximise button on a dark background, dimmed while the mouse is away, dragged by
// its left and right bands. A click tells the conference window and closes the bar. GUI thread
// only.
class minormax : public QWidget {
    Q_OBJECT

public:
    explicit minormax(QWidget* parent);
    ~minormax() override;

    ToolBarWidget* toolBar() const { return m_toolBar; }
    MyButton* restoreButton() const { return m_restoreBtn; }
    MyButton* maxButton() const { return m_maxBtn; }
    bool isPressed() const { return m_pressed; }
    int region() const { return m_region; }

signals:
    void setChildParentEvent();
    void setMaxVideoEvent();
    void buttonClicked(QString name);

public slots:
    void onToorBarButtonClicked(QString name);
    void timerDone();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    MyButton* makeButton(const QString& name, const QString& normal, const QString& hover);
    void setLooks(const QString& restoreNormal, const QString& maxNormal);
    int zoneOf(const QPoint& point) const;

    Ui_minormax* ui;
    ToolBarWidget* m_toolBar;
    MyButton* m_restoreBtn;
    MyButton* m_maxBtn;
    bool m_pressed = false;
    QPoint m_lastGlobalPos;
    int m_region = 0;
};

#endif  // MINORMAX_H
