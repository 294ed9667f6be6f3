#ifndef C_AS_BROWSER_H
#define C_AS_BROWSER_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "conference/AS/ASComponentState.h"
#include "conference/AS/IASBrowser.h"
#include "util/h/RtString.h"

class AsBrowserThread;
class CAsActionPdu;
class CAsMgrData;

// The viewing side of the participant: told by the session logic when viewing another
// participant's share starts and stops, it reassembles the shared screen's H.264 frames from
// their packets, queues them for its decoding thread and sends the viewer's control requests
// and actions. The only caller of the client's sink besides that thread. Main thread.
class CASBrowser : public IASBrowser {
public:
    // The most a frame may add up to; a larger one is dropped.
    static constexpr unsigned int kFrameCapacity = 1048576;

    CASBrowser();
    ~CASBrowser() override;

    void SetBrowseSink(IASSink* aSink) override { m_BrowserSink = aSink; }
    bool ApplyDeskTopControl() override;
    int SendBrowseDesktopData(void*, int, SendDataType) override { return 0; }

    void SetDataSource(CAsMgrData* aData) { m_SourceData = aData; }
    void SetH323UserInside(bool aInside);
    void SetHardDecodeSuport(bool aHard);
    void SetDstUsrID(const CBrenSID& aDest) { m_DestUserID = aDest; }
    const CBrenSID& GetDstUsrID() const { return m_DestUserID; }

    void OnNotifyBrowserState(ASComponentState aState);
    void StopDesktopShareBrowser();
    void BrowserRun();
    void BrowserFree();
    void OnScreenDataRecv(unsigned char* aData, unsigned int aLength, unsigned int aDataFlag);

    bool ApplyDeskTopControlRsp(const CBrenSID& aRequester, bool aGrant);
    void GrantCtrlRsp(bool aAccept);
    void CancleApplyDesktopCtrlRqst();
    int SendMouseKeyb(const CRtString& aActions);

    void OnApplyDeskTopControl(bool aGranted);
    void OnApplyDeskTopControlRqst(unsigned int aRequester);
    void PushKeybMouseData2UI(const CAsActionPdu& aPdu);
    void OnApplyDeskTopGrantCtrlRqst();
    void OnCancleAppleDesktopCtrlRqst();
    void OnApplyCancleCtrl();
    void OnAsSharefailure(int aCode);

    int GetBrowserState() const { return m_BrowserState; }
    AsBrowserThread* GetDecodeThread() const { return m_h264DecodeThread; }
    // Forgets the frame being collected and the last frame queued, for tests that start a
    // stream afresh.
    static void ResetFrameAssemblyForTest();

private:
    void OnFramePacket(unsigned char* aData, unsigned int aLength, unsigned int aDataFlag);
    void OnStreamHeader(unsigned char* aData, unsigned int aLength);
    void DropFrame();

    bool m_h323UserInside = false;
    bool m_hardDecode = true;
    CBrenSID m_DestUserID;
    IASSink* m_BrowserSink = nullptr;  // not owned
    int m_BrowserState = AS_STATE_NONE;
    CAsMgrData* m_SourceData = nullptr;             // not owned
    unsigned char* m_frameBuffer = nullptr;         // owned while a frame is collected
    AsBrowserThread* m_h264DecodeThread = nullptr;  // owned while viewing

    CASBrowser(const CASBrowser&) = delete;
    CASBrowser& operator=(const CASBrowser&) = delete;
};

#endif
