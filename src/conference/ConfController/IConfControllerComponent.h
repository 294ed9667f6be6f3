#ifndef I_CONF_CONTROLLER_COMPONENT_H
#define I_CONF_CONTROLLER_COMPONENT_H

#include "h/SDKInterfaces/interfaces.h"
#include "h/SDKInterfaces/IConfControllerSink.h"
#include "h/SDKInterfaces/tagComponentSet.h"

class CConfController;

// The component controller as the library root holds it: forwards to its CConfController.
// Runs on the thread that initialises and releases the library.
class IConfControllerComponent : public IConfController {
public:
    // Accepted and not used.
    struct Sinks {
        void* m_pFirst = nullptr;
        void* m_pSecond = nullptr;
    };

    static IConfControllerComponent* CreateInstance(IConfControllerComponent** aComponent);
    // Deletes the wrapper and its controller, not the components: call ConfExit first.
    static IConfControllerComponent** DestoryInstance(IConfControllerComponent** aComponent);

    int ConfInit(char* aParam, int aLength) override;
    int ConfExit(char* aParam, int aLength) override;
    ~IConfControllerComponent() override;
    virtual void SetSink(IConfControllerSink* aSink);
    virtual void SetSinks(Sinks* aSinks);
    // Without a controller, one process-wide set whose pointers are all null.
    virtual tagComponentSet* GetComponentSet();

protected:
    // The controller to wrap; owned from here on.
    explicit IConfControllerComponent(CConfController* aController);

private:
    CConfController* m_pController;
    Sinks m_sinks;

    IConfControllerComponent(const IConfControllerComponent&) = delete;
    IConfControllerComponent& operator=(const IConfControllerComponent&) = delete;
};

#endif
