#ifndef RT_IPC_SAP_H
#define RT_IPC_SAP_H

#define RT_INVALID_HANDLE (-1)

// Holder of one descriptor, with the non-blocking switch. Copies share the descriptor: nothing
// here closes it.
class RT_IPC_SAP {
public:
    // The only option value of Enable and Disable: the O_NONBLOCK file status flag.
    enum { NON_BLOCK = 0 };

    RT_IPC_SAP() : m_Handle(RT_INVALID_HANDLE) {}

    int GetHandle() const { return m_Handle; }
    void SetHandle(int aHandle) { m_Handle = aHandle; }

    // 0, or -1 with errno from fcntl; any other value than NON_BLOCK is logged and refused.
    int Enable(int aValue) const;
    int Disable(int aValue) const;

    int Control(int aCommand, void* aArg) const;

protected:
    int m_Handle;
};

#endif
