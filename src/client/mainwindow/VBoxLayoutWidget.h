#ifndef VBOXLAYOUTWIDGET_H
#define VBOXLAYOUTWIDGET_H

#include <QWidget>

class ToolBarWidget;

// The little-video window's toolbar row: a painted toolbar whose caption is the local user's
// name. GUI thread only.
class VBoxLayoutWidget : public QWidget {
    Q_OBJECT

public:
    explicit VBoxLayoutWidget(QWidget* parent);

    int toolbarHeight = 26;
    int toolbarWidth = 180;
    QString title;
    ToolBarWidget* toolBar;  // a child

signals:
    void buttonClicked(QString name);

public slots:
    void onButtonClicked(QString name);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

#endif  // VBOXLAYOUTWIDGET_H
