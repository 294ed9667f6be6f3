#ifndef POPUPMENUBUTTON_H
#define POPUPMENUBUTTON_H

#include <functional>

#include "client/toolbar/MyButton.h"

class PopupMenu;
class PopupMenuItem;
class ToolBarWidget;

// A toolbar button that opens a new popup menu above itself at every press and reports the chosen
// entry's text. While the mouse is in the menu the toolbar is kept shown. GUI thread only.
class PopupMenuButton : public MyButton {
    Q_OBJECT

public:
    // toolbar: the toolbar the button sits on; not owned.
    explicit PopupMenuButton(ToolBarWidget* toolbar);

    void mouseDown(const QPoint& point) override;

    // Set by the owner; makes the menu for a press.
    std::function<PopupMenu*(PopupMenuButton*)> m_menuCreator;

signals:
    void menuAction(QString text);

public slots:
    void onActive();
    void onInactive();
    void onMenuAction(const PopupMenuItem* item);

private:
    ToolBarWidget* m_toolbar;
};

#endif  // POPUPMENUBUTTON_H
