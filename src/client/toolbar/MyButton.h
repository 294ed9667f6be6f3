#ifndef MYBUTTON_H
#define MYBUTTON_H

#include <QObject>
#include <QRect>

#include "client/toolbar/ToolItem.h"

// A painted toolbar button: three images for its looks, a name that its click carries. It tests
// every mouse event it is given against its own rectangle, so a toolbar can hand each event to all
// its buttons. GUI thread only.
class MyButton : public QObject, public ToolItem {
    Q_OBJECT

public:
    enum Look { LookOn = 0, LookDown = 1, LookNormal = 2 };

    MyButton();

    QRect rect() const;
    void ChanggeSelectState(bool selected);
    int look() const { return m_look; }
    bool isSelected() const { return m_selected; }
    QString name() const { return m_name; }

    QSize size() const override;
    void alignTo(int x) override;
    void setSize(const QSize& size) override;
    void add(ToolItem* item, unsigned int width, unsigned int height) override;
    void mouseMove(const QPoint& point) override;
    void mouseLeft(const QPoint& point) override;
    void mouseDown(const QPoint& point) override;
    void mouseUp(const QPoint& point) override;
    void onMouseOver(const QPoint& point) override;
    void onMouseLeft(const QPoint& point) override;
    void paint(QPainter& painter) override;
    // The text becomes the button's name; the font is not used.
    void setTitle(const QString& text, const QFont& font) override;

    // Set by the owner right after construction.
    QString m_normalImage;
    QString m_onImage;
    QString m_downImage;
    bool m_keepSelected = false;

signals:
    void clicked(QString name);
    void repaint(QRect area);

protected:
    void setLook(Look look) { m_look = look; }
    void setName(const QString& name) { m_name = name; }
    // Marks the look as changed, so that the next leave repaints once.
    void lookChanged();

private:
    int m_look = LookNormal;
    QString m_name;
    int m_x = 0;
    int m_y = 0;
    QSize m_size{-1, -1};
    bool m_selected = false;
    bool m_leftApplied = true;
};

#endif  // MYBUTTON_H
