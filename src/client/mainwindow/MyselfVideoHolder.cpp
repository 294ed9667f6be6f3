#include "client/mainwindow/MyselfVideoHolder.h"

MyselfVideoHolder* MyselfVideoHolder::_self = nullptr;

MyselfVideoHolder::MyselfVideoHolder() : QObject(nullptr) {}

bool MyselfVideoHolder::open(const QString&) {
    if (disabled) return false;
    opened = true;
    return true;
}

bool MyselfVideoHolder::open(const QString& name, int newWidth, int newHeight) {
    width = newWidth;
    height = newHeight;
    return open(name);
}

void MyselfVideoHolder::close() { opened = false; }

void MyselfVideoHolder::addLocalDelegate(const void* owner, Delegate delegate) {
    std::lock_guard<std::mutex> lock(m_delegatesMutex);
    m_delegates.emplace_back(owner, std::move(delegate));
}

void MyselfVideoHolder::removeLocalDelegate(const void* owner) {
    std::lock_guard<std::mutex> lock(m_delegatesMutex);
    for (auto it = m_delegates.begin(); it != m_delegates.end(); ++it) {
        if (it->first == owner) {
            m_delegates.erase(it);
            return;
        }
    }
}

// A new size is announced before the first picture of that size, through the same queue the
// tiles' pictures take, so a tile never sees a picture before its size.
void MyselfVideoHolder::showLocal(const unsigned char* data, unsigned int length, int newWidth,
                                  int newHeight) {
    std::lock_guard<std::mutex> lock(m_delegatesMutex);
    if (newWidth != m_lastWidth || newHeight != m_lastHeight) {
        m_lastWidth = newWidth;
        m_lastHeight = newHeight;
        emit resolutionChanged(newWidth, newHeight);
    }
    for (auto& entry : m_delegates) entry.second(data, length);
}

void MyselfVideoHolder::onEnrollCompleted() { enrolled = true; }

void MyselfVideoHolder::onAutosetMyvideo(int) {}

void MyselfVideoHolder::onDisableDevice(int) {}

void MyselfVideoHolder::onMirrorMyvideo(int) {}

void MyselfVideoHolder::onNewCamera(QString, QString) {}

void MyselfVideoHolder::onRemoveCamera(QString, QString) {}
