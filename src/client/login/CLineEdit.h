#ifndef CLINE_EDIT_H
#define CLINE_EDIT_H

#include <QLineEdit>

class QAction;
class QMenu;

// A flat single-line field with its own right-click menu of cut, copy and paste, whose entries
// follow the clipboard and the selection. Lives on the GUI thread.
class CLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CLineEdit(QWidget* parent = nullptr);

    void createMenu();
    // The placeholder in red, asking for what is missing; otherwise in a grey lighter than the
    // text, so that a value typed or filled in does not read as a hint.
    void setPlaceholderAlert(bool alert);

signals:
    void sgl_sendMsg();

public slots:
    void show_contextmenu(const QPoint& point);
    void slot_cut();
    void slot_copy();
    void slot_paste();

protected:
    bool event(QEvent* event) override;

private:
    void applyPlaceholderColour();

    bool m_placeholderAlert = false;
    QMenu* m_menu = nullptr;
    QAction* m_cut = nullptr;
    QAction* m_copy = nullptr;
    QAction* m_paste = nullptr;
};

#endif
