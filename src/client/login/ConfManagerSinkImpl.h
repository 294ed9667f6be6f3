#ifndef CONF_MANAGER_SINK_IMPL_H
#define CONF_MANAGER_SINK_IMPL_H

#include "h/SDKInterfaces/interfaces.h"

// The conference manager's sink with every report ignored; the login and join dialog
// overrides the two it follows. Called on the library's main thread.
class ConfManagerSinkImpl : public IConfManagerSink {
public:
    void OnConfListItem(int, const char*, const char*, const char*, const char*, int, int,
                        const char*, const char*, int, int, int) override {}
    void OnConfListItemEx(int, unsigned int, const char*, const char*, const char*, const char*,
                          int, int, const char*, const char*, int, int, int) override {}
    void OnScheduleConfResult(int, const char*) override {}
    void OnJoinConf(int) override {}
    void OnLeaveConf(int) override {}
    void OnSiteInfoResult(int) override {}
};

#endif
