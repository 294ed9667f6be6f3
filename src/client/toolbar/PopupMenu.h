#ifndef POPUPMENU_H
#define POPUPMENU_H

#include <QList>
#include <QPainterPath>
#include <QWidget>

class MyButton;
class PopupMenuItem;
class QVBoxLayout;

// A frameless painted menu window with a pointer arrow at its bottom. It lives from the press that
// made it until an entry is chosen or it loses the active-window state; it owns its entries and
// their row widgets. GUI thread only.
class PopupMenu : public QWidget {
    Q_OBJECT

public:
    // button: the button it was made for, may be none; not owned.
    explicit PopupMenu(MyButton* button);
    ~PopupMenu() override;

    void addItem(PopupMenuItem* item);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void action(const PopupMenuItem* item);
    void active();
    void inactive();

public slots:
    void onItemAction(const PopupMenuItem* item);
    void onItemMouseOver(const QPoint& point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Escape closes the menu, as it closes any menu.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The rounded body and the pointer arrow below it.
    QPainterPath shape() const;

    MyButton* m_button;
    QList<PopupMenuItem*> m_items;
    QVBoxLayout* m_layout;
};

#endif  // POPUPMENU_H
