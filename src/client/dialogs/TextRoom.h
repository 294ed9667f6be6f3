#ifndef TEXT_ROOM_H
#define TEXT_ROOM_H

class QWidget;

// Gives a label's or a button's text the room it needs in the font it really gets. The forms
// were drawn for another platform's fonts: a box that holds its text keeps its place and size,
// one that does not grows just enough, around its text's anchor (left, centre or right as the
// text is aligned, and its vertical centre), kept inside its parent. Widgets a layout manages
// are left to the layout. GUI thread only.
class TextRoom {
public:
    // The widget alone, e.g. after its text changed.
    static void Fit(QWidget* widget);
    // The window and every label and button in it.
    static void FitAll(QWidget* window);
};

#endif
