#ifndef I_AS_COMMAND_H
#define I_AS_COMMAND_H

// A running own share as the sharer drives it.
class IAsCommand {
public:
    virtual ~IAsCommand() {}
    virtual void BeginShare() = 0;
    virtual void PauseShare() = 0;
    virtual void EndShare() = 0;
    virtual void ContinueShare() = 0;
    virtual void SetShareParam(int aFirst, int aSecond) = 0;
};

#endif
