#ifndef CLIENT_CHAT_CTEXTEDIT_H
#define CLIENT_CHAT_CTEXTEDIT_H

#include <QTextEdit>

class QAction;
class QMenu;

// The chat window's input box: Return sends, Shift+Return breaks the line, and a small menu
// cuts, copies and pastes. Lives on the GUI thread.
class CTextEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit CTextEdit(QWidget* parent);

    QMenu* contextMenu() const { return m_menu; }

signals:
    void sgl_sendMsg();

public slots:
    void slot_copy();
    void slot_cut();
    void slot_paste();
    void slot_iscopy(bool yes);
    void show_contextmenu(QPoint pos);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QMenu* m_menu = nullptr;
    QAction* m_cutAction = nullptr;
    QAction* m_copyAction = nullptr;
    QAction* m_pasteAction = nullptr;
    bool m_copyAvailable = false;
};

#endif
