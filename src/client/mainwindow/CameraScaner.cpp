#include "client/mainwindow/CameraScaner.h"

CameraScaner::CameraScaner(QObject* parent) : QObject(parent) {}

void CameraScaner::onTimeout() {}
