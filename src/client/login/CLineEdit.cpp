/*
 * Sets up a borderless text field whose context menu is its own and whose placeholder colour can
 * switch to red as an alert. The constructor routes context menu requests to show_contextmenu, and
 * the menu's actions end in QLineEdit's own cut, copy and paste. The alert is kept as a flag, and
 * its colour is put into the palette again whenever the flag is set or the field is polished.
 */
#include "client/login/CLineEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QPalette>

#include "client/dialogs/DialogLook.h"

CLineEdit::CLineEdit(QWidget* parent) : QLineEdit(parent) {
    // Without this policy Qt would show the built-in menu and never emit
    // customContextMenuRequested.
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The text near black and the placeholder light grey: a filled-in field must not look empty.
    setStyleSheet(QStringLiteral("QLineEdit{background-color: rgba(0,0,0,0);border-width:0;"
                                 "border-style:outset;") +
                  DialogLook::FontStyle(18) + QStringLiteral("color: rgb(43, 43, 43);}"));
    connect(this, &QWidget::customContextMenuRequested, this, &CLineEdit::show_contextmenu);
    createMenu();
}

void CLineEdit::setPlaceholderAlert(bool alert) {
    m_placeholderAlert = alert;
    applyPlaceholderColour();
}

bool CLineEdit::event(QEvent* event) {
    // The base class goes first, so that the colour set below is not overwritten by its own polish
    // work.
    const bool handled = QLineEdit::event(event);
    // The style sheet's colour reaches the placeholder too when the field is polished.
    if (event->type() == QEvent::Polish) applyPlaceholderColour();
    return handled;
}

void CLineEdit::applyPlaceholderColour() {
    QPalette look = palette();
    look.setColor(QPalette::PlaceholderText,
                  m_placeholderAlert ? QColor(0xe8, 0, 0) : QColor(0xc4, 0xc4, 0xc4));
    setPalette(look);
}

void CLineEdit::createMenu() {
    m_menu = new QMenu(this);
    m_menu->setStyleSheet(QStringLiteral("QMenu::item:selected {background-color:rgb(0,0,255);}"));
    m_cut = m_menu->addAction(QStringLiteral("剪切"));
    m_copy = m_menu->addAction(QStringLiteral("复制"));
    m_paste = m_menu->addAction(QStringLiteral("粘贴"));
    connect(m_cut, &QAction::triggered, this, &CLineEdit::slot_cut);
    connect(m_copy, &QAction::triggered, this, &CLineEdit::slot_copy);
    connect(m_paste, &QAction::triggered, this, &CLineEdit::slot_paste);
}

void CLineEdit::show_contextmenu(const QPoint&) {
    if (!m_menu) {
        return;
    }
    // Checked at each opening, since clipboard and selection change in between.
    m_paste->setEnabled(!QApplication::clipboard()->text().isEmpty());
    m_cut->setEnabled(hasSelectedText());
    m_copy->setEnabled(hasSelectedText());
    // At the pointer, also when the keyboard asked for the menu.
    m_menu->exec(QCursor::pos());
}

void CLineEdit::slot_cut() { cut(); }

void CLineEdit::slot_copy() { copy(); }

void CLineEdit::slot_paste() { paste(); }
