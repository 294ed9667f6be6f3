#ifndef RT_OBSERVER_H
#define RT_OBSERVER_H

// A one-operation notification: the notifier names a topic and passes data whose meaning the
// topic defines. The result is not used by the notifiers of the framework.
class IRtObserver {
public:
    virtual int OnObserve(const char* aTopic, void* aData) = 0;
    virtual ~IRtObserver() = default;
};

#endif
