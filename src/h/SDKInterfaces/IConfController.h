#ifndef I_CONF_CONTROLLER_H
#define I_CONF_CONTROLLER_H

// Creates and destroys every component of the library. The library root calls through the
// table, so the order of the operations is part of the contract.
class IConfController {
public:
    virtual int ConfInit(char* aParam, int aLength) = 0;
    virtual int ConfExit(char* aParam, int aLength) = 0;
    virtual ~IConfController() {}
};

#endif
