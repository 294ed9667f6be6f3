#include "client/chat/CTextEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QTextCursor>

CTextEdit::CTextEdit(QWidget* parent) : QTextEdit(parent) {
    m_menu = new QMenu(this);
    m_cutAction = m_menu->addAction(QString::fromUtf8("剪切"));
    m_copyAction = m_menu->addAction(QString::fromUtf8("复制"));
    m_pasteAction = m_menu->addAction(QString::fromUtf8("粘贴"));
    connect(m_cutAction, &QAction::triggered, this, &CTextEdit::slot_cut);
    connect(m_copyAction, &QAction::triggered, this, &CTextEdit::slot_copy);
    connect(m_pasteAction, &QAction::triggered, this, &CTextEdit::slot_paste);
    connect(this, &QTextEdit::copyAvailable, this, &CTextEdit::slot_iscopy);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &CTextEdit::show_contextmenu);
}

void CTextEdit::slot_copy() { copy(); }

void CTextEdit::slot_cut() { cut(); }

void CTextEdit::slot_paste() { paste(); }

void CTextEdit::slot_iscopy(bool yes) { m_copyAvailable = yes; }

void CTextEdit::show_contextmenu(QPoint) {
    m_pasteAction->setEnabled(!QApplication::clipboard()->text().isEmpty());
    m_cutAction->setEnabled(m_copyAvailable);
    m_copyAction->setEnabled(m_copyAvailable);
    m_menu->popup(QCursor::pos());
}

void CTextEdit::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    if (event->modifiers() & Qt::ShiftModifier) {
        insertPlainText("\n");
        moveCursor(QTextCursor::End);
        return;
    }
    emit sgl_sendMsg();
}
