#ifndef BUBBLEBUTTON_H
#define BUBBLEBUTTON_H

#include <QFont>
#include <QRect>

#include "client/toolbar/MyButton.h"

// A toolbar button with a small count bubble over its top right corner. The owner sets the texts
// and then has the button repainted. GUI thread only.
class BubbleButton : public MyButton {
    Q_OBJECT

public:
    BubbleButton();

    void paint(QPainter& painter) override;
    // Where the count goes and in what font: the picture behind it grows to the text's height.
    static QFont bubbleFont();
    QRect bubbleRect() const;
    QRect bubbleTextRect() const;

    QString m_smallBubble;  // behind a one-character text
    QString m_bigBubble;    // behind a two-character text
    QString m_bubbleText;   // empty: no bubble
};

#endif  // BUBBLEBUTTON_H
