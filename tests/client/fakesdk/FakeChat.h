#ifndef FAKE_CHAT_H
#define FAKE_CHAT_H

#include <mutex>
#include <string>
#include <vector>

#include "h/SDKInterfaces/interfaces.h"

// One SendData as the chat received it. The buffers are copied with the two bytes past each
// length, which the client must have set to zero.
struct FakeChatMessage {
    unsigned int recipient = 0;
    std::string name;  // nameLength + 2 bytes
    int nameLength = 0;
    std::string text;  // textLength + 2 bytes
    int textLength = 0;
    bool toAll = false;
};

// A chat that records every message the client sends. Any thread.
class FakeChat : public IChat {
public:
    int SendData(unsigned int userId, const char* name, int nameLength, const char* text,
                 int textLength, bool toAll) override;
    void SendChatPermission(int permission) override;

    std::vector<FakeChatMessage> Sent() const;
    void Clear();  // also answers 0 again
    // What SendData answers from now on, as the library's chat would refuse a message.
    void SetResult(int result);

private:
    mutable std::mutex m_mutex;
    std::vector<FakeChatMessage> m_sent;  // guarded by m_mutex
    int m_result = 0;                     // guarded by m_mutex
};

#endif
