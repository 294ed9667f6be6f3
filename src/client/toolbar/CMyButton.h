#ifndef CLIENT_TOOLBAR_CMYBUTTON_H
#define CLIENT_TOOLBAR_CMYBUTTON_H

#include <QLabel>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

class QEvent;
class QMouseEvent;

// A picture button with several states, each with its own pictures; a click either advances
// to the next state or only reports it, and a state may carry a close box in the top right
// corner that closes instead of clicking.
// Lives on the GUI thread; every call and event happens there.
class CMyButton : public QLabel {
    Q_OBJECT
public:
    struct StateInfo {
        int id = 0;
        QString normal;
        QString hover;
        QString pressed;
        QString text;
        bool closeBox = false;
    };

    CMyButton(QWidget* parent, QRect geometry, const QString& normal, const QString& hover,
              const QString& pressed, const QString& caption, bool closeBox);
    ~CMyButton() override;

    int AddStateIcon(const QString& normal, const QString& hover, const QString& pressed,
                     const QString& text, bool closeBox);
    StateInfo* GetStateInfo(int id) const;
    void ChangeIconByStateID(int id, const QString& normal, const QString& hover,
                             const QString& pressed, const QString& text, bool closeBox);
    void SetState(int id);
    int GetState() const;
    void DeletStateIcon(int id);
    void EnableStateSwitch(bool enable);

signals:
    void sgl_OnClicked(CMyButton* button, int state);
    void sgl_OnClose(CMyButton* button);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static constexpr int kCloseBoxSize = 25;
    static constexpr int kCaptionWidth = 60;

    void ShowPicture(const QString& path);

    std::vector<std::unique_ptr<StateInfo>> m_states;
    int m_state = 0;
    StateInfo* m_current = nullptr;  // not owned; one of m_states, or none
    bool m_stateSwitch = true;
    QRect m_geometry;
};

#endif
