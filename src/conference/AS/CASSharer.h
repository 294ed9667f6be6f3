#ifndef C_AS_SHARER_H
#define C_AS_SHARER_H

#include <vector>

#include "conference/AS/IASSharer.h"

class CAsMgrData;
class IAsCommand;

// The participant's own share: started when the conference grants it, paused, continued and
// stopped by the session logic. It tells the conference that the share started or stopped,
// runs it through a runner of its share mode and keeps the remote-control flag. Main thread.
class CASSharer : public IASSharer {
public:
    explicit CASSharer(CAsMgrData* aData);
    ~CASSharer() override;

    void StartShareDeskTop(SHARE_MODE aMode) override;
    void PauseShareDeskTop() override;
    void StopShareDeskTop() override;
    void ContinueShareDestop() override;
    void SetShareParam(int aFirst, int aSecond) override;
    // Sends a block of screen bytes as PDU 117 to the sharing channel, outside the sharing
    // state only (as the sharer has always tested it); 0 when nothing was sent.
    int SendShareDesktopData(void* aData, int aLength, SendDataType aType) override;
    void InitializeASShare(int aFirst, int aSecond, int aThird) override;
    void SetApplyControl(ASComponentState aState) override;
    void EndControl() override { m_controlled = false; }

    bool IsControled() const { return m_controlled; }
    bool CanBeShared() const { return m_state == AS_SHARER_INITIALIZED; }
    void SetDataSource(CAsMgrData* aData) { m_data = aData; }
    CAsMgrData* GetShareSink() const { return m_data; }
    void SetShareSink(IASSharerSink* aSink) { m_sink = aSink; }
    void SetH323UserInside(bool aInside) { m_h323UserInside = aInside; }
    void SetProcessID(WndHandle_Type aKind, unsigned int* aIds, int aCount);
    void ResetProcessID(WndHandle_Type aKind);

    int GetState() const { return m_state; }
    unsigned int GetProcessID() const { return m_pid; }
    const std::vector<unsigned int>& GetProcessIDs() const { return m_pids; }
    IAsCommand* GetRunner() const { return m_runner; }

private:
    bool m_h323UserInside = false;
    CAsMgrData* m_data;               // not owned
    IASSharerSink* m_sink = nullptr;  // not owned; no call is made on it
    bool m_controlled = false;
    int m_state = AS_SHARER_READY;
    int m_initFirst = 0;
    int m_initSecond = 0;
    int m_paramFirst = 0;
    int m_paramSecond = 0;
    SHARE_MODE m_mode{};
    unsigned int m_pid = 0;
    std::vector<unsigned int> m_pids;
    IAsCommand* m_runner = nullptr;  // owned

    CASSharer(const CASSharer&) = delete;
    CASSharer& operator=(const CASSharer&) = delete;
};

#endif
