#ifndef I_CONF_CONTROLLER_SINK_H
#define I_CONF_CONTROLLER_SINK_H

// Told when the component controller has made and wired the components.
class IConfControllerSink {
public:
    virtual void OnConfInit(int aValue) = 0;
    virtual ~IConfControllerSink() {}
};

#endif
