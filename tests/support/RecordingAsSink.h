/*
 * Turns each sink callback into a short text line that a test can compare exactly. Most callbacks
 * go through one private helper that locks and appends; the picture and action callbacks take the
 * lock themselves because they also store bytes. Lines, actions, the last picture and its count
 * share one mutex. Two getter calls are two separate snapshots, so a picture may arrive between
 * them.
 */
#ifndef RECORDING_AS_SINK_H
#define RECORDING_AS_SINK_H

#include <mutex>
#include <string>
#include <vector>

#include "h/SDKInterfaces/interfaces.h"

// The client's application-sharing sink as a test sees it: every call as one line of text in
// arrival order, and a copy of the last picture with the count of pictures. Called on the
// library's main thread and on the viewer's decoding thread; every getter copies under a lock.
class RecordingAsSink : public IASSink {
public:
    std::vector<std::string> Calls() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    // Matches the whole line, so "control" does not find "control granted".
    bool Has(const std::string& aCall) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const std::string& call : m_calls)
            if (call == aCall) return true;
        return false;
    }
    // Counts lines, not events: a run of equal pictures counts once here, while Pictures() counts
    // each one.
    size_t Count(const std::string& aCall) {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t count = 0;
        for (const std::string& call : m_calls) count += call == aCall;
        return count;
    }
    std::string LastPicture() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_picture;
    }
    int Pictures() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_pictures;
    }
    std::vector<std::string> Actions() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_actions;
    }

    void OnStartDeskTop_Browser() override { Add("start"); }
    void OnStopDeskTop_Browser() override { Add("stop"); }
    void OnInitialize_Browser(int aWidth, int aHeight) override {
        Add("initialize " + std::to_string(aWidth) + "x" + std::to_string(aHeight));
    }
    // Locks directly, since Add would lock the same non-recursive mutex again.
    void OnRecieveData_Browser(void* aData, int aLength, SendDataType aType) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_picture.assign(static_cast<const char*>(aData), aLength);
        ++m_pictures;
        const std::string call = "picture " + std::to_string(aLength) + " type " +
                                 std::to_string(static_cast<int>(aType));
        // Repeats in a row collapse: three pictures of 100 bytes and type 1 leave one "picture 100
        // type 1" but raise the count by 3. Any other line in between starts a new one.
        if (m_calls.empty() || m_calls.back() != call) m_calls.push_back(call);
    }
    void OnApplyDeskTopControl(bool aGranted) override {
        Add(std::string("control ") + (aGranted ? "granted" : "refused"));
    }
    void OnApplyDeskTopControlRqst(unsigned int aUser) override {
        Add("control request " + std::to_string(aUser));
    }
    void PushKeybMouseData2UI(_tagActionNode* aAction) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The explicit length keeps zero bytes, so every stored action is 24 bytes long.
        m_actions.emplace_back(reinterpret_cast<const char*>(aAction->m_bytes), 24);
        m_calls.push_back("action");
    }
    void OnApplyDeskTopGrantCtrlRqst() override { Add("control offered"); }
    void OnCancleApplyDeskTopCtrlRqst() override { Add("control request cancelled"); }
    void OnApplyCancleCtrl() override { Add("control cancelled"); }
    void OnAdmissionControl(int aValue) override { Add("admission " + std::to_string(aValue)); }
    void OnAsSharefailure(int aReason) override { Add("failure " + std::to_string(aReason)); }
    void OnDecodeMode_Browser(bool aDecoded) override {
        Add(std::string("decode mode ") + (aDecoded ? "rgb" : "raw"));
    }

private:
    void Add(const std::string& aCall) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(aCall);
    }

    std::mutex m_mutex;
    std::vector<std::string> m_calls;
    std::vector<std::string> m_actions;
    std::string m_picture;
    int m_pictures = 0;
};

#endif
