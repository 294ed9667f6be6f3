#include "client/mainwindow/AsSinkimpl.h"

#include <QDebug>

#include "client/mainwindow/AsDlg.h"

AsSinkimpl::AsSinkimpl() { qRegisterMetaType<AsFrame>(); }

void AsSinkimpl::setAsDlg(AsDlg* viewer) { m_viewer = viewer; }

// Dropped if the viewer is gone before the call reaches the GUI thread.
template <typename Call>
void AsSinkimpl::toViewer(Call call) {
    m_toGui.post([this, call] {
        if (m_viewer) call(m_viewer.data());
    });
}

void AsSinkimpl::OnStartDeskTop_Browser() {
    toViewer([](AsDlg* viewer) { viewer->OnStartDeskTop_Browser(); });
}

void AsSinkimpl::OnStopDeskTop_Browser() {
    toViewer([](AsDlg* viewer) { viewer->OnStopDeskTop_Browser(); });
}

void AsSinkimpl::OnInitialize_Browser(int width, int height) {
    m_width = width;
    m_height = height;
    toViewer([width, height](AsDlg* viewer) { viewer->OnInitialize_Browser(width, height); });
}

void AsSinkimpl::OnRecieveData_Browser(void* data, int length, SendDataType) {
    AsFrame frame;
    // The library's buffer lives only during this call. An empty frame still replaces the last
    // one, and shows as the background.
    if (data && length > 0) frame.bytes = QByteArray(static_cast<const char*>(data), length);
    frame.width = m_width;
    frame.height = m_height;
    m_toGui.post([this, frame] { emit sgl_OnRecieveData(frame); });
}

void AsSinkimpl::OnAsSharefailure(int reason) {
    qDebug() << "AsSinkimpl::OnAsSharefailure reason=" << reason;
    OnStopDeskTop_Browser();
}
