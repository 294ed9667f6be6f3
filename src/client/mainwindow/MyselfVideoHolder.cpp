#include "client/mainwindow/MyselfVideoHolder.h"

MyselfVideoHolder* MyselfVideoHolder::_self = nullptr;

MyselfVideoHolder::MyselfVideoHolder() : QObject(nullptr) {}

void MyselfVideoHolder::close() {}

void MyselfVideoHolder::onEnrollCompleted() {}

void MyselfVideoHolder::onAutosetMyvideo(int) {}

void MyselfVideoHolder::onDisableDevice(int) {}

void MyselfVideoHolder::onMirrorMyvideo(int) {}

void MyselfVideoHolder::onNewCamera(QString, QString) {}

void MyselfVideoHolder::onRemoveCamera(QString, QString) {}
