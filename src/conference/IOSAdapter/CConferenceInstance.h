#ifndef CCONFERENCE_INSTANCE_H
#define CCONFERENCE_INSTANCE_H

// Only the client-facing header: the client program reaches the root directly.
#include "h/SDKInterfaces/interfaces.h"

// The library root that the entry points and the client program call. It holds nothing of
// its own: every operation goes to the CIOSAdapter and the components of its controller. One
// process-wide object; meant for the client's GUI thread, with no lock.
class CONFKIT_EXPORT CConferenceInstance {
public:
    static CConferenceInstance* GetConferenceInstance();

    int ConfInit(char* aName, int aLength);
    int ConfExit(char* aName, int aLength);
    // Hands each sink of the record to its component (a null one as null); the conference
    // data component gets none. The components call their sinks on the library's main thread,
    // so the hand-over runs there too and this returns once it is done.
    void SetSinks(tagConfComponentSinks& aSinks);
    // The facades; null before ConfInit and after ConfExit.
    IConfClient* GetClient() const;
    IChat* GetChat() const;
    IDs* GetDs() const;
    IVideo* GetVideo() const;
    IAudio* GetAudio() const;
    IFt* GetFt() const;
    void SetHardDecodeSuport(bool aHard);

private:
    CConferenceInstance() = default;

    void HandSinksToComponents(tagConfComponentSinks aSinks);
};

#endif
