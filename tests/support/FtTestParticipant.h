/*
 * Builds complete file-transfer participants on a session bus and drives them step by step,
 * without real timers. Constructing a participant joins the bus, connects component, sink and
 * session, and confirms enrolment; FtRunUntil then alternates pump ticks and deliveries until a
 * condition holds. The sink keeps what the component reports for later checks. The remaining
 * helpers make scratch folders and repeatable file contents, and decode the bytes found in a
 * session's sent list.
 */
#ifndef FT_TEST_PARTICIPANT_H
#define FT_TEST_PARTICIPANT_H

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/apppdu/CFTPdu.h"
#include "conference/FT/CFt.h"
#include "conference/FT/IFTComponent.h"
#include "h/SDKInterfaces/interfaces.h"
#include "support/FtSessionBus.h"
#include "util/h/RtByteStream.h"
#include "util/h/RtMessageBlock.h"

// What the file-transfer component told its application.
struct RecordingFtSink : IFtSink {
    struct FileInfo {
        std::string user, time, name, description;
        unsigned int handle, size, own, reserved;
    };
    void OnFT_FileInfo(const std::string& aUser, const std::string& aTime, const std::string& aName,
                       unsigned int aHandle, const std::string& aDescription, const std::string&,
                       unsigned int aSize, unsigned int aOwn, unsigned int aReserved) override {
        // The description follows the name here although the callback passes the handle between
        // them. The sixth, unnamed string is not kept.
        infos.push_back({aUser, aTime, aName, aDescription, aHandle, aSize, aOwn, aReserved});
    }
    void OnFT_DownLoadFile(int aHandle, unsigned short aPercent, int) override {
        download[aHandle].push_back(aPercent);
    }
    void OnFT_UpdateFile(int aHandle, unsigned short aPercent, int) override {
        upload[aHandle].push_back(aPercent);
    }
    void OnFT_DeleteFile(int aHandle) override {
        // Recorded before the hook runs, so onDelete already finds the handle in deleted.
        deleted.push_back(aHandle);
        if (onDelete) onDelete(aHandle);
    }
    void OnFT_DownLoadResult(int aCode, int aHandle) override {
        downloadResults.push_back({aCode, aHandle});
    }
    void OnFT_UpdateResult(int aCode, int aHandle) override {
        updateResults.push_back({aCode, aHandle});
    }
    // Zero means either that nothing was reported for the handle or that the last report was 0.
    // Using find keeps the query from adding an entry.
    unsigned short LastDownload(int aHandle) const {
        auto it = download.find(aHandle);
        return it == download.end() || it->second.empty() ? 0 : it->second.back();
    }
    unsigned short LastUpload(int aHandle) const {
        auto it = upload.find(aHandle);
        return it == upload.end() || it->second.empty() ? 0 : it->second.back();
    }

    std::vector<FileInfo> infos;
    std::map<int, std::vector<unsigned short>> download, upload;
    std::vector<int> deleted;
    // Each pair holds the code first and the handle second.
    std::vector<std::pair<int, int>> downloadResults, updateResults;
    // Runs inside OnFT_DeleteFile, to see what the application sees at that moment.
    std::function<void(int)> onDelete;
};

// One participant: its component, its session on the bus and its sink.
struct FtParticipant {
    FtParticipant(FtSessionBus& aBus, unsigned int aNode, const std::u16string& aName)
        : session(aBus.Join(aNode)) {
        component.SetSink(&sink);
        CBrenRosterInfo record;
        record.SetUserId(CBrenSID(aNode));
        // The length is given in bytes, two per UTF-16 unit, so a two-letter name passes 4. It has
        // to be explicit because such text usually contains zero bytes.
        record.SetImUserName(
            CRtString(reinterpret_cast<const char*>(aName.data()), aName.size() * 2));
        component.SetUserInfo(record);
        component.Attach(&session);
        // Comes last because Enrolled acts only once the session has a sink.
        session.Enrolled();
    }
    CFt& Ft() { return *component.GetImpl(); }

    // Owned by the bus, which must therefore outlive the participant.
    FtSessionBus::Session& session;
    IFTComponent component;
    RecordingFtSink sink;
};

// A folder of its own under the system's temporary folder, removed with what it holds.
class FtTempDir {
public:
    FtTempDir() {
        char pattern[] = "/tmp/ft_test_XXXXXX";
        // mkdtemp writes the chosen name over the X's, which is why the pattern is a local array
        // and not a literal. On failure the path stays empty and the destructor removes nothing.
        m_path = ::mkdtemp(pattern) ? pattern : "";
    }
    ~FtTempDir() {
        if (!m_path.empty()) std::system(("rm -rf '" + m_path + "'").c_str());
    }
    std::string Path(const std::string& aName) const { return m_path + "/" + aName; }
    // The names in the folder, sorted.
    std::vector<std::string> List() const {
        std::vector<std::string> names;
        // A folder that cannot be opened gives an empty list.
        if (DIR* dir = ::opendir(m_path.c_str())) {
            while (dirent* entry = ::readdir(dir)) {
                std::string name = entry->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            ::closedir(dir);
        }
        // readdir promises no order, so sorting makes the result comparable with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string m_path;
};

// A linear congruential generator: equal seeds give equal bytes, and a shorter result is a prefix
// of a longer one. The multiplication wraps at 32 bits by design. With seed 7 the first state is
// 3429651764; shifted right by 16 that is 0xCC6C, whose low byte 0x6C is the first byte.
inline std::string FtPattern(size_t aSize, unsigned int aSeed = 7) {
    std::string bytes(aSize, '\0');
    unsigned int state = aSeed;
    for (size_t i = 0; i < aSize; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(state >> 16);
    }
    return bytes;
}

// Replaces an existing file. The stream closes on return, so the contents can be read back
// straight away.
inline void FtWriteFile(const std::string& aPath, const std::string& aBytes) {
    std::ofstream out(aPath, std::ios::binary);
    out.write(aBytes.data(), static_cast<std::streamsize>(aBytes.size()));
}

inline bool FtReadFile(const std::string& aPath, std::string& aBytes) {
    std::ifstream in(aPath, std::ios::binary);
    // A file that cannot be opened leaves aBytes unchanged; an empty one yields true and an empty
    // string.
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    aBytes = all.str();
    return true;
}

// Also true for folders, since only existence is asked.
inline bool FtExists(const std::string& aPath) { return ::access(aPath.c_str(), F_OK) == 0; }

// The type of a sent PDU and the PDU itself, decoded.
struct FtDecoded {
    explicit FtDecoded(const std::string& aBytes) {
        CRtMessageBlock block(static_cast<unsigned>(aBytes.size()), aBytes.data(), 0,
                              static_cast<unsigned>(aBytes.size()));
        pdu = CFTPdu::StreamFrom(block);
    }
    ~FtDecoded() {
        if (pdu) pdu->ReleaseReference();
    }
    unsigned short Type() const { return pdu ? pdu->GetPduType() : 0; }
    template <class T>
    T* As() const {
        // The type is compared before the cast, so a wrong or failed decode gives null. The
        // pointer is borrowed and must not be used after this object is gone.
        return pdu && pdu->GetPduType() == T::kType ? static_cast<T*>(pdu) : nullptr;
    }
    CFTPdu* pdu = nullptr;
    // A copy would release the same reference twice.
    FtDecoded(const FtDecoded&) = delete;
    FtDecoded& operator=(const FtDecoded&) = delete;
};

// Drives the participants' pumps and the bus's deliveries, as the 1 ms timers and the
// conference would, until aDone holds or aMaxTurns turns have run.
inline bool FtRunUntil(FtSessionBus& aBus, const std::vector<FtParticipant*>& aAll,
                       const std::function<bool()>& aDone, int aMaxTurns = 200000) {
    for (int turn = 0; turn < aMaxTurns; ++turn) {
        if (aDone()) return true;
        // Everyone pumps before anything is delivered, so data sent in this turn arrives in this
        // turn, while replies sent from callbacks wait for the next.
        for (FtParticipant* one : aAll) one->Ft().TickPumps();
        aBus.Deliver();
    }
    // The last turn may have met the condition, so it is checked once more.
    return aDone();
}

#endif
