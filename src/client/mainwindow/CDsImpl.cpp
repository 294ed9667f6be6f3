#include "client/mainwindow/CDsImpl.h"

CDsImpl::CDsImpl() = default;

void CDsImpl::OnCommend(void*) {}

void CDsImpl::Cleanup() {}

void CDsImpl::slot_OnSwitchDoc(int, int) {}

void CDsImpl::slot_OnSwitchPage(int, int, int) {}

void CDsImpl::slot_OnSwitchPageStep(int, int, int, int) {}

void CDsImpl::slot_OnCloseDoc(int, int, int) {}
