#ifndef CLIENT_CHAT_CTEXTEDIT_H
#define CLIENT_CHAT_CTEXTEDIT_H

#include <QTextEdit>

class QAction;
class QMenu;

// The chat window's input box: Return sends, Shift+Return breaks the line, and a small menu
// cuts, copies and pastes. It holds at most a set number of UTF-16 units: what is typed or
// pasted beyond them is left out, never a character halved. Lives on the GUI thread.
class CTextEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit CTextEdit(QWidget* parent);

    QMenu* contextMenu() const { return m_menu; }
    // 0: no limit.
    void setMaxLength(int units);
    int maxLength() const { return m_maxLength; }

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
    // Cuts what the change at position brought in beyond the limit.
    void keepWithinLimit(int position, int added);

    QMenu* m_menu = nullptr;
    QAction* m_cutAction = nullptr;
    QAction* m_copyAction = nullptr;
    QAction* m_pasteAction = nullptr;
    bool m_copyAvailable = false;
    int m_maxLength = 0;
    bool m_cutting = false;
};

#endif
