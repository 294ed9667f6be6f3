#ifndef FAKE_DS_H
#define FAKE_DS_H

#include <functional>
#include <vector>

#include "h/SDKInterfaces/interfaces.h"

// The document-sharing call interface of the fake library. Like the real one it handles a
// command synchronously on a thread of the library's (its own, started per send) while the
// caller waits; a test may have that thread call back into the client's sink meanwhile.
// Records what each command asked; the record is read on the caller's thread after the send.
class FakeDs : public IDs {
public:
    struct Sent {
        int kind;
        unsigned docId;
        unsigned pageId;
        long stepId;
        unsigned nextDocId;
    };

    int SendCommend(void* command) override;

    // Runs on the library's thread during each send, before the send returns.
    std::function<void()> m_duringSend;
    // False once a send's library thread did not finish within its deadline.
    bool m_allSendsFinished = true;
    std::vector<Sent> m_sent;
};

#endif
