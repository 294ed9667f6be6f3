/*
 * Queues closures under a mutex and has the GUI thread's event loop run one per wake-up, oldest
 * first; a call runs only after the lock is let go, so it may itself post another without
 * deadlock.
 */
#include "client/mainwindow/GuiHandOver.h"

#include <QMetaObject>
#include <QThread>

GuiHandOver::GuiHandOver(QObject* parent) : QObject(parent) {}

void GuiHandOver::post(std::function<void()> call) {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_calls.push_back(std::move(call));
    }
    // Invoked by name: the event Qt posts carries no data of ours.
    QMetaObject::invokeMethod(this, "runOldest", Qt::QueuedConnection);
}

void GuiHandOver::send(std::function<void()> call) {
    if (QThread::currentThread() == thread())
        call();
    else
        post(std::move(call));
}

void GuiHandOver::runOldest() {
    std::function<void()> call;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_calls.empty()) return;
        call = std::move(m_calls.front());
        m_calls.pop_front();
    }
    call();
}
