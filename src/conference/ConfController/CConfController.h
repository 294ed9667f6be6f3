#ifndef CCONF_CONTROLLER_H
#define CCONF_CONTROLLER_H

#include "h/SDKInterfaces/interfaces.h"
#include "h/SDKInterfaces/IConfControllerSink.h"
#include "h/SDKInterfaces/tagComponentSet.h"
#include "h/SDKInterfaces/tagComponetNode.h"

// Makes every component in a fixed order, hands the conference client the component list and
// the roster store to the components that read it, and destroys them in a fixed order. Runs
// on the thread that initialises and releases the library; no lock.
class CConfController : public IConfController {
public:
    enum { kListSize = 16, kConfInitValue = 4564 };

    CConfController();
    // Leaves the components alone: the library root calls ConfExit first.
    ~CConfController() override;

    // Always 0; a second call replaces every component.
    int ConfInit(char* aParam, int aLength) override;
    int ConfExit(char* aParam, int aLength) override;
    virtual void SetSink(IConfControllerSink* aSink);
    // Valid until the next ConfInit or ConfExit.
    virtual tagComponentSet* GetComponentSet();

    // The list slot of each type; null where the type has no component.
    tagComponetNode** GetComponentList() const { return m_ppComponents; }
    // Makes the component of a type of the table into its slot; any other type, or a type
    // whose component exists, makes nothing.
    void CreateComponent(int aType);

private:
    void DestroyAllComponents();
    void FreeList();
    void PutNode(int aType, IComponentBase* aComponent);

    tagComponetNode** m_ppComponents;  // owned, with its nodes; null until ConfInit
    tagComponentSet m_set;             // owns the components
    IConfControllerSink* m_pSink;      // not owned

    CConfController(const CConfController&) = delete;
    CConfController& operator=(const CConfController&) = delete;
};

#endif
