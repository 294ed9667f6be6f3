#ifndef I_CONF_MANAGER_IOS_SINK_H
#define I_CONF_MANAGER_IOS_SINK_H

// A second listener for the login result, on the thread that logged in.
class IConfManagerIOSSink {
public:
    virtual void OnLoginResult(int aResult) = 0;

protected:
    virtual ~IConfManagerIOSSink() {}
};

#endif
