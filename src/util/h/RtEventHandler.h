#ifndef RT_EVENT_HANDLER_H
#define RT_EVENT_HANDLER_H

// The reactor's callback interface. A handler must report the handle it was registered under
// until it is removed: owners remove a handle from the reactor before closing its socket.
// Callbacks run on the reactor's thread; OnInput and OnOutput return 0 to keep the
// registration, -2 when the operation would block (kept too), anything else to have the
// reactor remove the handle and call OnClose with the mask it had.
class IRtEventHandler {
public:
    typedef long MASK;
    enum {
        NULL_MASK = 0,
        ACCEPT_MASK = 0x01,
        CONNECT_MASK = 0x02,
        READ_MASK = 0x04,
        WRITE_MASK = 0x08,
        ALL_EVENTS_MASK = 0x3F,
        // In a removal made by the reactor itself: call OnClose when the handle goes.
        ONCLOSE_MASK = 0x40,
        // In a notification: remove the handle (with OnClose) instead of dispatching.
        REMOVE_MASK = 0x80,
        // In a notification for handle -1: posted events wait in the event queue.
        POSTED_EVENTS_MASK = 0x100,
    };

    virtual int GetHandle() const { return -1; }
    virtual int OnInput(int /*aFd*/) { return -1; }
    virtual int OnOutput(int /*aFd*/) { return -1; }
    virtual int OnException(int /*aFd*/) { return -1; }
    virtual int OnClose(int /*aFd*/, MASK /*aMask*/) { return -1; }
    virtual ~IRtEventHandler() = default;
};

#endif
