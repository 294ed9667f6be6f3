#ifndef POPUPMENUITEM_H
#define POPUPMENUITEM_H

#include <QObject>
#include <QPoint>
#include <QSize>

class PopupMenu;
class QWidget;

// One entry of a popup menu: its text and the row widget that shows it. It watches the row for
// moves and presses without consuming them. GUI thread only.
class PopupMenuItem : public QObject {
    Q_OBJECT

public:
    // widget: the row, normally a PopupMenuQWidget; the menu it is put in becomes its parent.
    PopupMenuItem(const QString& text, QWidget* widget);

    void setMenu(PopupMenu* menu);
    // Only the width is taken.
    void resize(const QSize& size);
    int height() const;
    QString text() const { return m_text; }
    QWidget* widget() const { return m_widget; }

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void action(const PopupMenuItem* item);
    void mouseOver(QPoint point);

private:
    QString m_text;
    QWidget* m_widget;
};

#endif  // POPUPMENUITEM_H
