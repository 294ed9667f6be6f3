/*
 * ClippedTexts walks a window's widget tree and sends each visible widget to the check for its
 * kind. Labels, buttons, menus and popup entries are measured in different ways, but all end in
 * Check, which compares a needed size with a box and words a misfit as one line. An empty string
 * stands for a fit, so callers collect only the non-empty ones. The window has to be shown and
 * laid out first, because hidden widgets are skipped and the boxes come from the current geometry.
 */
#ifndef TEXT_FIT_H
#define TEXT_FIT_H

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QWidget>

#include "client/toolbar/PopupMenuQWidget.h"

// Whether the texts a window shows fit the boxes they are drawn in, in the fonts the machine
// really has: each label's, button's and menu entry's text is measured with QFontMetrics in the
// widget's own font (style sheets applied) and compared with the rectangle its contents get.
// Each text that does not fit comes back as one line saying where and by how much.
namespace textfit {

// Pixels kept free on the left and on the right, so a contents box 80 wide leaves 72 for the text.
const int kButtonPadding = 4;

// Falls back to the class name, so that a widget without an object name can still be told in a
// report.
inline QString Name(const QWidget* widget) {
    QString name = widget->objectName();
    if (name.isEmpty()) name = QString::fromLatin1(widget->metaObject()->className());
    return name;
}

// The size the text takes on its lines: the widest line, and the lines' height.
inline QSize TextSize(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    const QStringList lines = text.split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    // Line spacing counts only between lines: three lines of height 15 and spacing 17 need 2 * 17
    // + 15 = 49. Empty text still splits into one line and gets one line's height.
    return QSize(width, metrics.lineSpacing() * (lines.size() - 1) + metrics.height());
}

// A text exactly as large as its box fits; one pixel more in either direction is reported.
inline QString Check(const QString& who, const QString& text, QSize needed, const QRect& box) {
    if (needed.width() <= box.width() && needed.height() <= box.height()) return QString();
    return QStringLiteral("%1 \"%2\": needs %3x%4, has %5x%6")
        .arg(who, text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(box.width())
        .arg(box.height());
}

inline QString CheckLabel(QLabel* label) {
    const QString text = label->text();
    if (text.isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull() || label->movie())
        return QString();
    QRect box = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                               -label->margin());
    // Only a positive indent narrows the box; Qt's default is -1.
    if (label->indent() > 0) box.adjust(label->indent(), 0, 0, 0);
    QSize needed;
    // AutoText is resolved with Qt's own guess, so that markup is laid out and its tags are not
    // measured as text.
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        // A QTextDocument has a margin of its own by default, which would be added to the size.
        document.setDocumentMargin(0);
        document.setHtml(text);
        if (label->wordWrap()) document.setTextWidth(box.width());
        // Wrapped text is laid out at the box's width, so only its height can fail; unwrapped text
        // needs its ideal width, rounded up.
        needed = QSize(qCeil(label->wordWrap() ? box.width() : document.idealWidth()),
                       qCeil(document.size().height()));
    } else if (label->wordWrap()) {
        // The very tall rectangle lets the text wrap onto as many lines as it needs, and the
        // height used is then held against the real box.
        const QRect used = QFontMetrics(label->font())
                               .boundingRect(QRect(0, 0, box.width(), 100000),
                                             Qt::TextWordWrap | label->alignment(), text);
        needed = QSize(std::min(used.width(), box.width()), used.height());
    } else {
        needed = TextSize(label->font(), text);
    }
    return Check(Name(label), text, needed, box);
}

inline QString CheckButton(QAbstractButton* button) {
    QString text = button->text();
    // The mnemonic marker is not drawn as a character, so it must not add width.
    text.remove(QLatin1Char('&'));
    if (text.isEmpty()) return QString();
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QRect box;
    if (qobject_cast<QCheckBox*>(button)) {
        box = button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
    } else if (qobject_cast<QRadioButton*>(button)) {
        box = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
    } else if (QPushButton* push = qobject_cast<QPushButton*>(button)) {
        if (push->isFlat()) option.features |= QStyleOptionButton::Flat;
        box = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // The icon and a gap of 4 come off the left: a 16 pixel icon leaves the text 20 pixels
        // less.
        if (!button->icon().isNull()) box.adjust(button->iconSize().width() + 4, 0, 0, 0);
        // On a button's own background the text must not touch its edges.
        if (!push->isFlat()) box.adjust(kButtonPadding, 0, -kButtonPadding, 0);
    } else {
        box = button->contentsRect();
    }
    return Check(Name(button), text, TextSize(button->font(), text), box);
}

inline QStringList CheckMenu(QMenu* menu) {
    QStringList problems;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible()) continue;
        QString text = action->text();
        text.remove(QLatin1Char('&'));
        const QRect box = menu->actionGeometry(action);
        const QString problem =
            Check(Name(menu) + QStringLiteral(" entry"), text, TextSize(menu->font(), text), box);
        if (!problem.isEmpty()) problems << problem;
    }
    return problems;
}

// Every text the window and its visible children show that does not fit.
inline QStringList ClippedTexts(QWidget* window) {
    QStringList problems;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // findChildren returns descendants only, so the window itself is added.
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        // This is also false below a hidden parent, so pages not currently shown are left out.
        if (!widget->isVisible()) continue;
        // Applies the style sheet's font before anything is measured.
        widget->ensurePolished();
        QString problem;
        if (QLabel* label = qobject_cast<QLabel*>(widget)) {
            problem = CheckLabel(label);
        } else if (QAbstractButton* button = qobject_cast<QAbstractButton*>(widget)) {
            problem = CheckButton(button);
        } else if (PopupMenuQWidget* entry = qobject_cast<PopupMenuQWidget*>(widget)) {
            // Whatever part of the text rectangle lies outside the entry would be cut off, so it
            // does not count as room.
            problem = Check(Name(entry), entry->text(),
                            TextSize(PopupMenuQWidget::textFont(), entry->text()),
                            entry->textRect().intersected(entry->rect()));
        } else if (QMenu* menu = qobject_cast<QMenu*>(widget)) {
            problems << CheckMenu(menu);
        }
        // Checked apart from the chain above, since a scroll area is reported for its bar and not
        // for a text of its own.
        if (QAbstractScrollArea* area = qobject_cast<QAbstractScrollArea*>(widget)) {
            if (area->horizontalScrollBar()->isVisible()) {
                problem = Name(area) + QStringLiteral(": a horizontal scroll bar over %1 pixels")
                                           .arg(area->horizontalScrollBar()->maximum());
            }
        }
        if (!problem.isEmpty()) problems << problem;
    }
    return problems;
}

}  // namespace textfit

#endif
