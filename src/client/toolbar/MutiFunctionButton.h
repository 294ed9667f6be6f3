#ifndef MUTIFUNCTIONBUTTON_H
#define MUTIFUNCTIONBUTTON_H

#include <QStringList>
#include <QVector>

#include "client/toolbar/MyButton.h"

// A toolbar button that cycles through functions, each a name and three images. A click reports
// the function shown when the press began; the button then shows the next one. GUI thread only.
class MutiFunctionButton : public MyButton {
    Q_OBJECT

public:
    // Unless all four lists hold exactly count entries the button gets no functions: no images,
    // no name, and presses do nothing. The caption is not kept.
    MutiFunctionButton(int count, const QStringList& names, const QStringList& normalImages,
                       const QStringList& onImages, const QStringList& downImages,
                       const QString& caption);

    // Shows function n (0 <= n < count) without renaming the button; the next press does that.
    void changed2Function(int n);
    int currentFunction() const { return m_current; }

    void mouseDown(const QPoint& point) override;

private:
    struct Function {
        QString name;
        QString normalImage;
        QString onImage;
        QString downImage;
    };

    void showFunction(int index);

    int m_count;
    QVector<Function> m_functions;
    int m_current = 0;
};

#endif  // MUTIFUNCTIONBUTTON_H
