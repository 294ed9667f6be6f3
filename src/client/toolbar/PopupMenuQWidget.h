#ifndef POPUPMENUQWIDGET_H
#define POPUPMENUQWIDGET_H

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

// The row widget of a popup menu entry: transparent until the mouse is over it, then a blue
// rounded highlight. GUI thread only.
class PopupMenuQWidget : public QWidget {
    Q_OBJECT

public:
    PopupMenuQWidget(const QString& text, QWidget* parent);

    bool isHovered() const { return !m_notHovered; }
    // The entry's text, its font, and where it is drawn: the row's height holds the line.
    const QString& text() const { return m_text; }
    static QFont textFont();
    QRect textRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_text;
    bool m_notHovered = true;
};

#endif  // POPUPMENUQWIDGET_H
