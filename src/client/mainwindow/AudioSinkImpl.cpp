#include "client/mainwindow/AudioSinkImpl.h"

AudioSinkImpl::AudioSinkImpl() = default;
