#include "client/chat/CTextEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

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
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { keepWithinLimit(position, added); });
}

void CTextEdit::setMaxLength(int units) {
    m_maxLength = units;
    keepWithinLimit(0, toPlainText().size());
}

void CTextEdit::keepWithinLimit(int position, int added) {
    if (m_maxLength <= 0 || m_cutting || added <= 0) return;
    const QString text = toPlainText();
    const int excess = text.size() - m_maxLength;
    if (excess <= 0) return;
    // The document's positions are the plain text's indexes: a paragraph break is one of each.
    const int end = std::min(position + added, int(text.size()));
    int from = std::max(end - excess, 0);
    if (from > 0 && text.at(from - 1).isHighSurrogate() && text.at(from).isLowSurrogate()) --from;
    m_cutting = true;
    QTextCursor cursor(document());
    cursor.setPosition(from);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    m_cutting = false;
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
