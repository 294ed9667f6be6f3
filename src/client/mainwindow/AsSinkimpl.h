#ifndef ASSINKIMPL_H
#define ASSINKIMPL_H

#include <QObject>
#include <QPointer>
#include <atomic>

#include "client/mainwindow/AsFrame.h"
#include "client/mainwindow/GuiHandOver.h"
#include "h/SDKInterfaces/interfaces.h"

class AsDlg;

// The client's application-sharing sink. The library calls it on its own threads: start, stop,
// size and failure on its main thread, frames on the sharing viewer's thread. It touches no
// widget there: it copies each frame before returning and hands everything to the GUI thread,
// in the order the calls arrive, where the viewer is called and the frame signal emitted. The
// remote-control callbacks do nothing; the client only views.
class AsSinkimpl : public QObject, public IASSink {
    Q_OBJECT

public:
    AsSinkimpl();

    // viewer: not owned; set on the GUI thread before the sink is handed to the library.
    void setAsDlg(AsDlg* viewer);

    void OnStartDeskTop_Browser() override;
    void OnStopDeskTop_Browser() override;
    void OnInitialize_Browser(int width, int height) override;
    void OnRecieveData_Browser(void* data, int length, SendDataType type) override;
    void OnApplyDeskTopControl(bool) override {}
    void OnApplyDeskTopControlRqst(unsigned int) override {}
    void PushKeybMouseData2UI(_tagActionNode*) override {}
    void OnApplyDeskTopGrantCtrlRqst() override {}
    void OnCancleApplyDeskTopCtrlRqst() override {}
    void OnApplyCancleCtrl() override {}
    void OnAdmissionControl(int) override {}
    void OnAsSharefailure(int reason) override;
    void OnDecodeMode_Browser(bool) override {}

signals:
    // The copy of one frame, with the size announced before it; emitted on the GUI thread and
    // connected to the viewer.
    void sgl_OnRecieveData(AsFrame frame);

private:
    template <typename Call>
    void toViewer(Call call);

    GuiHandOver m_toGui;
    QPointer<AsDlg> m_viewer;  // GUI thread only
    // Written on the library's main thread, read on its viewer thread.
    std::atomic<int> m_width{0};
    std::atomic<int> m_height{0};
};

#endif  // ASSINKIMPL_H
