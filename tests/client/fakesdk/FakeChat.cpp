/*
 * Keeps a copy of each message passed to SendData and answers with a result the test sets
 * beforehand. SendData may run on one thread while a test calls Sent, Clear or SetResult on
 * another, so the stored messages and the result share one mutex. Each send is also noted through
 * FakeSdk::Record.
 */
#include "client/fakesdk/FakeChat.h"

#include <string>

#include "client/fakesdk/FakeSdk.h"

int FakeChat::SendData(unsigned int userId, const char* name, int nameLength, const char* text,
                       int textLength, bool toAll) {
    FakeChatMessage message;
    message.recipient = userId;
    // The explicit count keeps zero bytes: a name of length 3 is stored as 5 bytes, so both
    // buffers must be readable two bytes past their length.
    message.name.assign(name, nameLength + 2);
    message.nameLength = nameLength;
    message.text.assign(text, textLength + 2);
    message.textLength = textLength;
    message.toAll = toAll;
    int result = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sent.push_back(message);
        result = m_result;
    }
    // Recorded after the block ends, so m_mutex is not held during the call into FakeSdk.
    FakeSdk::Record("SendData(" + std::to_string(userId) + "," + std::to_string(nameLength) + "," +
                    std::to_string(textLength) + "," + (toAll ? "true" : "false") + ")");
    return result;
}

void FakeChat::SendChatPermission(int permission) {
    FakeSdk::Record("SendChatPermission(" + std::to_string(permission) + ")");
}

std::vector<FakeChatMessage> FakeChat::Sent() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sent;
}

void FakeChat::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sent.clear();
    m_result = 0;
}

void FakeChat::SetResult(int result) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_result = result;
}
