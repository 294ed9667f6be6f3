#ifndef CLIENT_ROSTER_FRM_USERINFO_H
#define CLIENT_ROSTER_FRM_USERINFO_H

#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

#include "client/roster/Ui_Frm_UserInfo.h"

class CMyUserInfoListItem;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QScrollArea;

// The participant list window: one row per participant grouped hosts, presenters,
// assistants, attendees, the count against the conference's maximum, and a button that
// closes or opens every participant's video. Hidden data rows hold each participant's state;
// after every roster change the visible rows are brought back to show them, in their order.
// Each data row keeps one visible row for as long as it is listed: a change re-fills and
// re-orders the rows it has instead of building them all again, so that a burst of arrivals
// costs one new row each and not a whole list of them.
// Lives on the GUI thread; the roster model's signals reach it queued from library threads
// or directly from the GUI thread, so it never calls back into the roster model.
class Frm_UserInfo : public QWidget {
    Q_OBJECT
public:
    explicit Frm_UserInfo(QWidget* parent = nullptr);
    ~Frm_UserInfo() override;

    void SetMaxConferenceUserNum(int maxUserNum);
    void Cleanup();
    QListWidgetItem* FindItem(unsigned long userId);
    CMyUserInfoListItem* FindDataItem(unsigned long userId);
    QListWidgetItem* FindItemByChannelID(unsigned long channel);
    CMyUserInfoListItem* FindDataItemByChannelID(unsigned long channel);
    void RefreshList();
    void ReleaseList();

    static unsigned long GetRoleType(unsigned long role);
    static bool IsHost(unsigned char roleClass);
    static bool IsSpeaker(unsigned char roleClass);
    static bool IsAssistent(unsigned char roleClass);
    static bool IsAttendee(unsigned char roleClass);

    QListWidget* ListWidget() const { return m_listWidget; }
    QLabel* CountLabel() const { return m_countLabel; }
    QPushButton* VideoButton() const { return ui.btnVideo; }
    const QList<CMyUserInfoListItem*>& Group(int index) const { return m_groups[index]; }

public slots:
    void OnAddUser(unsigned long userId, QString name, unsigned long role);
    void OnRemoveUser(unsigned long userId, QString name, unsigned long role);
    void OnModifyUser(unsigned long userId, QString name, unsigned long role);
    void OnUserRoleUpdate(unsigned long userId, unsigned long role);
    void OnSetAudioState(unsigned long userId, bool bHaveDev, bool bOpenDev);
    void OnSetVideoState(unsigned long channel, bool bOpenDev);
    void OnAddNewVideo(unsigned long userId, unsigned long channel);
    void OnDeleteVideo(unsigned long userId, unsigned long channel);
    // Whether the local user sees the channel's pictures: the receive mark of its rows.
    void OnSetVideoWatched(unsigned long channel, bool watched);
    void OnSetMaxConferenceUserNum(int maxUserNum);
    void OnVideoStateChange(unsigned long userId, unsigned long channel, bool open);
    void OnAudioStateChange(unsigned long userId, bool open);
    void on_btnVideo_clicked();
    void on_btnAudio_clicked();
    void itemDoubleClicked(QListWidgetItem* item);
    void SetLocalVideoState(bool open);
    void SetLocalAudioState(bool open);

signals:
    void sgl_OnVideoStateChange(unsigned long userId, unsigned long channel, bool open);
    void sgl_OnAudioStateChange(unsigned long userId, bool open);
    void sgl_OnSendUserNum(unsigned int userNum);
    void sgl_OnDoubleClicked(unsigned long userId);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int kGroupCount = 4;
    static constexpr int kNoGroup = -1;

    static int GroupOf(unsigned long role);
    unsigned int FetchSelfId() const;
    void ChangeUser(unsigned long userId, const QString* name, unsigned long role);
    void TakeDataItem(CMyUserInfoListItem* row);
    void DeleteDataItem(CMyUserInfoListItem* data);
    void DeleteVisibleRow(QListWidgetItem* item, QWidget* row);
    void ReleaseVisibleRows();
    QList<CMyUserInfoListItem*> ListedDataItems() const;
    void OrderVisibleRows(const QList<CMyUserInfoListItem*>& listed);
    void AddVisibleRow(int index, CMyUserInfoListItem* data);
    QSize RowSize(const QWidget* row) const;
    CMyUserInfoListItem* RowOf(QListWidgetItem* item) const;
    template <typename Apply>
    void ForUserRows(unsigned long userId, Apply apply);

    Ui_Frm_UserInfo ui;
    QListWidget* m_listWidget = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QLabel* m_countLabel = nullptr;
    bool m_allVideo = true;
    bool m_allAudio = true;
    unsigned int m_selfId = 0;
    int m_maxUserNum = 0;
    QList<CMyUserInfoListItem*> m_groups[kGroupCount];  // owned data rows
    // Each listed data row's visible row; the view owns the visible rows.
    QHash<CMyUserInfoListItem*, CMyUserInfoListItem*> m_visibleRowOf;
    // Set when a data row moves within or between groups: only then can the visible rows be
    // out of order.
    bool m_orderChanged = false;
    QSize m_rowHint;  // the size hint every visible row's item carries
};

#endif
