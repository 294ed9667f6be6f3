/*
 * Enlarges labels and buttons whose text does not fit. Fit asks Lack how many pixels are missing,
 * widens the box on the side its alignment allows, then pushes it back inside the parent. FitAll
 * repeats this for the window's descendants; widgets that are neither label nor button come
 * through unchanged.
 */
#include "client/dialogs/TextRoom.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QWidget>
#include <algorithm>

namespace {

const int kButtonPadding = 6;

bool InLayout(QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(widget) >= 0;
}

// The widest line gives the width. Three lines with a spacing of 20 and a height of 18 need 2 * 20
// + 18 = 58 pixels.
QSize TextSize(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    const QStringList lines = text.split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    return QSize(width, metrics.lineSpacing() * (lines.size() - 1) + metrics.height());
}

// What the text lacks in width and height inside the box the widget gives it; the label's or
// button's alignment comes back in alignment.
QSize Lack(QWidget* widget, Qt::Alignment& alignment) {
    if (QLabel* label = qobject_cast<QLabel*>(widget)) {
        // Plain font metrics say nothing about wrapped text, rich text or pictures, so such labels
        // keep their box.
        if (label->text().isEmpty() || label->wordWrap() ||
            !label->pixmap(Qt::ReturnByValue).isNull() || label->movie() ||
            Qt::mightBeRichText(label->text())) {
            return QSize();
        }
        alignment = label->alignment();
        const int margin = label->margin();
        QRect box = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        if (label->indent() > 0) box.adjust(label->indent(), 0, 0, 0);
        return TextSize(label->font(), label->text()) - box.size();
    }
    QPushButton* button = qobject_cast<QPushButton*>(widget);
    if (!button) return QSize();
    QString text = button->text();
    // The ampersand marks the mnemonic and is not drawn, so it must not count as width.
    text.remove(QLatin1Char('&'));
    if (text.isEmpty()) return QSize();
    alignment = Qt::AlignCenter;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    if (button->isFlat()) option.features |= QStyleOptionButton::Flat;
    QRect box = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    if (!button->icon().isNull()) box.adjust(button->iconSize().width() + 4, 0, 0, 0);
    // A text on the button's own background keeps clear of its edges.
    if (!button->isFlat()) box.adjust(kButtonPadding, 0, -kButtonPadding, 0);
    return TextSize(button->font(), text) - box.size();
}

}  // namespace

void TextRoom::Fit(QWidget* widget) {
    if (InLayout(widget)) return;
    // Applies a pending style sheet first, as it may change the font to be measured.
    widget->ensurePolished();
    Qt::Alignment alignment = Qt::AlignLeft;
    // Spare room comes back negative, and QSize() is -1 by -1; both become zero here, so a box
    // never shrinks.
    const QSize lack = Lack(widget, alignment).expandedTo(QSize(0, 0));
    if (lack.width() == 0 && lack.height() == 0) return;
    QRect at = widget->geometry();
    if (alignment & Qt::AlignHCenter) {
        // The halves add up for odd values too: 5 missing pixels give 2 on the left and 3 on the
        // right.
        at.adjust(-lack.width() / 2, 0, lack.width() - lack.width() / 2, 0);
    } else if (alignment & Qt::AlignRight) {
        at.adjust(-lack.width(), 0, 0, 0);
    } else {
        at.adjust(0, 0, lack.width(), 0);
    }
    at.adjust(0, -lack.height() / 2, 0, lack.height() - lack.height() / 2);
    if (const QWidget* parent = widget->parentWidget()) {
        at.moveRight(std::min(at.right(), parent->width() - 1));
        at.moveBottom(std::min(at.bottom(), parent->height() - 1));
    }
    // Left and top are corrected last, so a box larger than its parent keeps the start of its text
    // visible and runs over at the right or bottom.
    at.moveLeft(std::max(at.left(), 0));
    at.moveTop(std::max(at.top(), 0));
    // A fixed size is the form's size too: it grows with the box.
    if (widget->minimumSize() == widget->maximumSize()) widget->setFixedSize(at.size());
    widget->setGeometry(at);
}

void TextRoom::FitAll(QWidget* window) {
    window->ensurePolished();
    for (QWidget* widget : window->findChildren<QWidget*>()) Fit(widget);
}
