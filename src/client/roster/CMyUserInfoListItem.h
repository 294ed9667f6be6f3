#ifndef CLIENT_ROSTER_CMYUSERINFOLISTITEM_H
#define CLIENT_ROSTER_CMYUSERINFOLISTITEM_H

#include <QString>
#include <QWidget>

class CMyButton;
class QLabel;
class QListWidgetItem;

// One participant's row: the name with its role tag, a camera button and a speaker button
// whose icons show whether the device is open and whether the local user receives it. The
// participant list uses it both as a hidden data row that holds the state and as the row it
// shows. Lives on the GUI thread.
class CMyUserInfoListItem : public QWidget {
    Q_OBJECT
public:
    CMyUserInfoListItem(QWidget* parent, QListWidgetItem* item, const unsigned long& userId,
                        const QString& name, const int& role, unsigned long channel, bool videoOpen,
                        const int& audioState, bool ownRow);
    ~CMyUserInfoListItem() override;

    void SetUserName(QString name);
    void SetUserRole(int role);
    void SetVideoState(unsigned long channel, bool open);
    void SetAudioState(int state);
    void EnableVideoReceive(unsigned long channel, bool receive);
    void SetLocalVideoState(bool open);
    void SetLocalAudioState(bool open);
    void EnableModify(bool enable);
    bool CanModifyByMe();
    void DrawLine();
    // A row rebuilt from a data row takes over what the user chose to receive.
    void SetReceiveMarks(bool video, bool audio);
    // Shows what the data row holds, as a row built anew from it would; a row that already
    // shows it is left alone, so that re-filling an unchanged list costs next to nothing.
    void ShowStateOf(const CMyUserInfoListItem& data);

    unsigned long UserId() const { return m_userId; }
    const QString& UserName() const { return m_name; }
    int UserRole() const { return m_role; }
    unsigned long VideoChannel() const { return m_channel; }
    bool VideoOpen() const { return m_videoOpen; }
    int AudioState() const { return m_audioState; }
    bool IsOwnRow() const { return m_ownRow; }
    bool VideoReceived() const { return m_videoReceive; }
    bool AudioReceived() const { return m_audioReceive; }
    CMyButton* CameraButton() const { return m_cameraButton; }
    CMyButton* SpeakerButton() const { return m_speakerButton; }
    QLabel* NameLabel() const { return m_nameLabel; }
    QListWidgetItem* ListItem() const { return m_item; }

public slots:
    void OnButtonClicked(CMyButton* button, int index);

signals:
    void sgl_VideoStateChange(unsigned long userId, unsigned long channel, bool opened);
    void sgl_AudioStateChange(unsigned long userId, bool opened);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeCameraButton();
    void MakeSpeakerButton();
    void ApplyVideoButton();

    bool m_videoReceive = true;
    bool m_audioReceive = true;
    bool m_nameEditing = false;
    int m_role = 0;
    int m_audioState = 0;
    unsigned long m_channel = 0;
    bool m_videoOpen = false;
    unsigned long m_userId = 0;
    QString m_name;
    bool m_ownRow = false;
    QWidget* m_background = nullptr;
    QWidget* m_buttonHolder = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_editIcon = nullptr;
    CMyButton* m_cameraButton = nullptr;
    CMyButton* m_speakerButton = nullptr;
    QListWidgetItem* m_item = nullptr;  // not owned; none for data rows
};

#endif
