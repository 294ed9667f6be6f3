// How long the participant list takes to list a burst of a conference's arrivals, each of
// which changes the list, and what one paint of a long chat conversation costs; offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <thread>

#include "client/chat/CChatView.h"
#include "client/fakesdk/FakeConfClient.h"
#include "client/fakesdk/FakeSdk.h"
#include "client/roster/CUserInfo.h"
#include "client/roster/Frm_UserInfo.h"

namespace {

// Returns a deep copy of the UTF-16 units as bytes, without a terminator, so it outlives the text
// it came from: "participant 7" has 13 units and gives 26 bytes.
QByteArray LibraryText(const QString& text) {
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// Arrivals come from a library thread, as the conference reports them; the clock runs until
// the panel lists the last one.
void BM_ArrivalsListed(benchmark::State& state) {
    const int arrivals = static_cast<int>(state.range(0));
    FakeConfClient client;
    client.SetSelfId(1);
    // The registration is a plain pointer to a local object, so it is taken back at the end of the
    // function before the client goes out of scope.
    FakeSdk::SetConfClient(&client);
    for (auto _ : state) {
        // Model and panel are new for each iteration, so the list starts empty and its row count
        // can be compared directly with the number of arrivals.
        CUserInfo model;
        Frm_UserInfo panel;
        // With the default connection type, a signal emitted on the library thread is queued to
        // the panel's thread, so rows appear only while this thread processes events.
        QObject::connect(&model, &CUserInfo::sgl_OnAddUser, &panel, &Frm_UserInfo::OnAddUser);
        panel.show();
        QElapsedTimer clock;
        clock.start();
        std::thread library([&] {
            for (int id = 1; id <= arrivals; ++id) {
                const QByteArray name = LibraryText(QString("participant %1").arg(id));
                // The size is in bytes, twice the number of characters. Every seventh participant
                // (7, 14, 21 and so on) gets 1 as the last argument, the others 0.
                model.OnRosterInfoUpdate(UPDATE_ROSTER_ADD, id, name.constData(), name.size(),
                                         id % 7 == 0 ? 1 : 0);
            }
        });
        // Row count is the only exit: every arrival must end up as a row of its own. A pass
        // handles events for about 50 ms at most before the count is looked at again.
        while (panel.ListWidget()->count() < arrivals) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        // Taken before the join, so waiting for the thread to end is not counted; the benchmark
        // library expects seconds.
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        library.join();
    }
    FakeSdk::SetConfClient(nullptr);
}
BENCHMARK(BM_ArrivalsListed)
    ->Arg(50)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ChatViewPaint(benchmark::State& state) {
    FakeConfClient client;
    client.SetSelfId(1);
    FakeSdk::SetConfClient(&client);
    CChatView view(nullptr);
    view.resize(524, 400);
    view.show();
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < state.range(0); ++i) {
        auto* data = new CChatData;
        // Messages 0, 3, 6 and so on carry id 1, the client's own id set above, and the rest come
        // from 7, so the conversation mixes own and foreign messages.
        data->personId = i % 3 == 0 ? 1 : 7;
        data->name = "someone";
        data->msg = QString("message number %1 with a few words in it").arg(i);
        data->isPub = 1;
        data->time = now;
        view.addMsg(data);
    }
    QCoreApplication::processEvents();
    // The messages are drawn on the viewport, and repaint() draws at once, inside the timed loop.
    for (auto _ : state) view.viewport()->repaint();
    FakeSdk::SetConfClient(nullptr);
}
BENCHMARK(BM_ChatViewPaint)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
