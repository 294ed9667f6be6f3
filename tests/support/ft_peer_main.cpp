// One file-transfer participant as a process of its own, driving the library only through its
// exported functions and the file-transfer facade, as the client program would: it joins
// through a controller, carries out the commands on its standard input and reports what the
// library tells it on its standard output, one line each.
//
//   ft_peer --controller 127.0.0.1:P --meeting M --user N [--keyword K]
//
// With a key word the conference is secured under it (its data cipher on).
//
// Commands:
//   offer PATH DESCRIPTION       download HANDLE PATH         cancel HANDLE
//   withdraw HANDLE              delete HANDLE                has HANDLE
//   cancel-at HANDLE PERCENT     (cancels from within the progress report that reaches it)
//   hold-at HANDLE PERCENT       (keeps the library's thread in that report until "release")
//   leave-at HANDLE PERCENT      (leaves the conference from within that report)
//   release                      leave                        join
// Reports:
//   joined NODE | join-failed CODE | left REASON
//   info NAME HANDLE SIZE OWN TIME (TIME is the rest of the line)
//   down HANDLE PERCENT (each new value) | up HANDLE PERCENT (0 and 100 only)
//   deleted HANDLE | downresult HANDLE CODE | upresult HANDLE CODE
//   held HANDLE PERCENT | <command> HANDLE RESULT for cancel, withdraw, delete and has
// It leaves and exits 0 when its input closes; 1 when the library could not start.
#include <stdlib.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

#include "h/SDKInterfaces/interfaces.h"
#include "support/NoSoundDevices.h"
#include "support/NullConfClientSink.h"
#include "support/PeerHome.h"
#include "support/PeerJoinReply.h"

namespace {

void Say(const std::string& aLine) {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    std::printf("%s\n", aLine.c_str());
    std::fflush(stdout);
}

// What the library reports, on its main thread; the command thread sets the triggers.
class Peer : public NullConfClientSink, public IFtSink {
public:
    void OnJoinConference(int aResult) override {
        if (aResult != 0) {
            Say("join-failed " + std::to_string(aResult));
            return;
        }
        unsigned int self = 0;
        if (m_client) m_client->GetSelfID(&self);
        Say("joined " + std::to_string(self));
    }
    void OnLeaveConference(int aReason) override { Say("left " + std::to_string(aReason)); }

    void OnFT_FileInfo(const std::string&, const std::string& aTime, const std::string& aName,
                       unsigned int aHandle, const std::string&, const std::string&,
                       unsigned int aSize, unsigned int aOwn, unsigned int aReserved) override {
        // An own offer comes with (0, 1), a received one with (0, 0).
        Say("info " + aName + " " + std::to_string(aHandle) + " " + std::to_string(aSize) + " " +
            std::to_string(aOwn | aReserved) + " " + aTime);
    }
    void OnFT_DownLoadFile(int aHandle, unsigned short aPercent, int) override {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            auto last = m_percent.find(aHandle);
            if (last != m_percent.end() && last->second == aPercent) return;
            m_percent[aHandle] = aPercent;
        }
        Say("down " + std::to_string(aHandle) + " " + std::to_string(aPercent));
        Trigger(aHandle, aPercent);
    }
    void OnFT_UpdateFile(int aHandle, unsigned short aPercent, int) override {
        if (aPercent == 0 || aPercent == 100)
            Say("up " + std::to_string(aHandle) + " " + std::to_string(aPercent));
    }
    void OnFT_DeleteFile(int aHandle) override { Say("deleted " + std::to_string(aHandle)); }
    void OnFT_DownLoadResult(int aCode, int aHandle) override {
        Say("downresult " + std::to_string(aHandle) + " " + std::to_string(aCode));
    }
    void OnFT_UpdateResult(int aCode, int aHandle) override {
        Say("upresult " + std::to_string(aHandle) + " " + std::to_string(aCode));
    }

    void CancelAt(int aHandle, unsigned short aPercent) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cancelAt[aHandle] = aPercent;
    }
    void LeaveAt(int aHandle, unsigned short aPercent) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_leaveAt[aHandle] = aPercent;
    }
    void HoldAt(int aHandle, unsigned short aPercent) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_holdAt[aHandle] = aPercent;
    }
    void Release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    // A new download starts its progress afresh.
    void Forget(int aHandle) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_percent.erase(aHandle);
    }

    IConfClient* m_client = nullptr;
    IFt* m_ft = nullptr;

private:
    void Trigger(int aHandle, unsigned short aPercent) {
        std::unique_lock<std::mutex> lock(m_mutex);
        auto cancel = m_cancelAt.find(aHandle);
        if (cancel != m_cancelAt.end() && aPercent >= cancel->second) {
            m_cancelAt.erase(cancel);
            lock.unlock();
            Say("cancel " + std::to_string(aHandle) + " " +
                std::to_string(m_ft->FT_Cancel_DownLoadFile(aHandle)));
            return;
        }
        auto leave = m_leaveAt.find(aHandle);
        if (leave != m_leaveAt.end() && aPercent >= leave->second) {
            m_leaveAt.erase(leave);
            lock.unlock();
            Say("leaving at " + std::to_string(aHandle) + " " + std::to_string(aPercent));
            m_client->LeaveConference(0);
            return;
        }
        auto hold = m_holdAt.find(aHandle);
        if (hold == m_holdAt.end() || aPercent < hold->second) return;
        m_holdAt.erase(hold);
        m_released = false;
        Say("held " + std::to_string(aHandle) + " " + std::to_string(aPercent));
        // Bounded: a test that never releases gets its participant back after a minute.
        m_changed.wait_for(lock, std::chrono::minutes(1), [this] { return m_released; });
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<int, unsigned short> m_percent, m_cancelAt, m_leaveAt, m_holdAt;
    bool m_released = false;
};

struct Options {
    std::string controller, meeting = "ft-peer", keyword;
    unsigned user = 0;
};

bool Parse(int argc, char** argv, Options& aOptions) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--controller")
            aOptions.controller = value;
        else if (option == "--meeting")
            aOptions.meeting = value;
        else if (option == "--user")
            aOptions.user = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
        else if (option == "--keyword")
            aOptions.keyword = value;
        else
            return false;
    }
    return argc % 2 == 1 && !aOptions.controller.empty() && aOptions.user != 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: ft_peer --controller HOST:PORT --meeting M --user N [--keyword K]\n");
        return 2;
    }
    // A library home of its own, so that its logs are apart from every other process's.
    PeerHome home("/tmp/confkit-ft-peer-XXXXXX");
    if (home.Path().empty()) return 1;

    UseNoSoundDevices();
    initSDK();
    Peer peer;
    ConfComponents components;
    components.setConfClient(&peer);
    components.setFtSink(&peer);
    peer.m_client = components.getConfClient();
    peer.m_ft = components.getFt();
    if (!peer.m_client || !peer.m_ft) return 1;
    // Blocks of 64 KiB and offers of up to 100 MiB.
    peer.m_ft->FT_init(0, 64, 100);

    const std::string user = std::to_string(options.user);
    const std::string join =
        PeerJoinReply(options.meeting, user, options.controller, options.keyword);
    auto joinConference = [&] {
        peer.m_client->JoinConference(join.c_str(), static_cast<int>(join.size()));
    };
    joinConference();

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string verb, first, second;
        words >> verb >> first;
        std::getline(words >> std::ws, second);
        const int handle = std::atoi(first.c_str());
        const auto percent = static_cast<unsigned short>(std::atoi(second.c_str()));
        if (verb == "offer") {
            int assigned = 0;  // the handle comes with the offer's own file-list report
            std::error_code unknown;
            const auto size = std::filesystem::file_size(first, unknown);
            peer.m_ft->FT_Update_File(first, assigned, unknown ? 0 : static_cast<int>(size),
                                      second);
        } else if (verb == "download") {
            peer.Forget(handle);
            Say("download " + first + " " +
                std::to_string(peer.m_ft->FT_DownLoad_File(handle, second)));
        } else if (verb == "cancel") {
            Say("cancel " + first + " " +
                std::to_string(peer.m_ft->FT_Cancel_DownLoadFile(handle)));
        } else if (verb == "withdraw") {
            Say("withdraw " + first + " " +
                std::to_string(peer.m_ft->FT_Cancel_UpdateFile(handle)));
        } else if (verb == "delete") {
            Say("delete " + first + " " + std::to_string(peer.m_ft->FT_Delete_File(handle)));
        } else if (verb == "has") {
            tagConfBrenFileInfo info;
            Say("has " + first + " " + std::to_string(peer.m_ft->FT_Get_FileInfo(handle, info)));
        } else if (verb == "cancel-at") {
            peer.CancelAt(handle, percent);
        } else if (verb == "leave-at") {
            peer.LeaveAt(handle, percent);
        } else if (verb == "hold-at") {
            peer.HoldAt(handle, percent);
        } else if (verb == "release") {
            peer.Release();
        } else if (verb == "leave") {
            peer.m_client->LeaveConference(0);
        } else if (verb == "join") {
            joinConference();
        } else {
            Say("unknown " + verb);
        }
    }
    peer.Release();
    peer.m_client->LeaveConference(0);
    components.setConfClient(nullptr);
    components.setFtSink(nullptr);
    releaseSDK();
    return 0;
}
