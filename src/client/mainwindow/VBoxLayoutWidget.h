#ifndef VBOXLAYOUTWIDGET_H
#define VBOXLAYOUTWIDGET_H

#include <QWidget>

class MutiFunctionButton;
class ToolBarWidget;

// The little-video window's toolbar row: a painted toolbar captioned with the local user's name
// and four small buttons (minimise, layout, tile shape, restore). GUI thread only.
class VBoxLayoutWidget : public QWidget {
    Q_OBJECT

public:
    explicit VBoxLayoutWidget(QWidget* parent);

    int toolbarHeight = 26;
    int toolbarWidth = 180;
    int buttonWidth = 24;
    QString title;
    ToolBarWidget* toolBar;           // a child
    MutiFunctionButton* viewButton;   // owned by the toolbar
    MutiFunctionButton* scaleButton;  // owned by the toolbar

signals:
    void buttonClicked(QString name);

public slots:
    void onButtonClicked(QString name);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

#endif  // VBOXLAYOUTWIDGET_H
