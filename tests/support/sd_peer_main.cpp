// One participant of a shared-data group as a process of its own, on the real service, for
// end-to-end runs and benchmarks.
//
//   sd_peer share --controller tcp://H:P --group G --blocks N --block-size S --seed K [--cancel]
//                 [--name NAME]
//   sd_peer fetch --controller tcp://H:P --group G --blocks N --file F --fmid ID [--listen]
//                 [--cancel F2 --cancel-fmid ID2] [--early]
//   either with --memory-ceiling BYTES: the file cache's ceiling instead of the client's own
//
// Both join the group through the controller's shared-data ping. "share" makes a file of N
// blocks of S bytes (a pattern from the seed) and shares every block to the server; "fetch"
// retrieves every block of the file F and prints the checksum of the whole, which it takes in
// block order without keeping what it has hashed. With --listen the
// participant also serves its blocks to peers; with --cancel the sharer then shares a second
// file and cancels one of its blocks, and the fetcher fetches that second file's blocks and
// cancels one. --name gives the shared file its name (default "share.bin"); with --early the
// fetcher asks for every block as soon as it has asked for the file's record, before the
// record can have come. It prints, one line each (the driver reads them):
//   joined node=<id> count=<joins>            every successful join or re-join
//   file=<handle> fmid=<id>                   the sharer's file, its handle and cache id
//   extra=<handle> fmid=<id>                  and its second file
//   shared=<n>                                each block the server confirmed, in order of confirm
//   share-done seconds=<t> doubled=<d> failed=<f> start=<wall clock us of the first share>
//              memo=<bytes> memo-peak=<bytes>
//   got=<n>                                   each block fetched
//   fetch-done seconds=<t> md5=<hex> doubled=<d> failed=<f> svr=<bytes> p2p=<bytes> end=<us>
//              memo=<bytes> memo-peak=<bytes>
//   cancel-done confirmed=<list>                the second file's blocks confirmed, in order
//   late=<block> ok=<0|1>                     a confirmation after that, which must not come
// memo is the block data the file cache holds in memory when the line is written, memo-peak the
// most it held at any confirmation or poll before. It then serves until it is killed.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/sdcommon/CSDCliGroup.h"
#include "Common/sdcommon/CSDService.h"
#include "support/Loopback.h"
#include "support/Md5Hex.h"
#include "support/SDSharePattern.h"
#include "support/ThreadTestUtil.h"
#include "util/filemanager/CFileManager.h"
#include "util/filemanager/FMFileID.h"

namespace {

struct Options {
    std::string role;
    std::string controller;
    std::string group = "sd-e2e";
    unsigned int blocks = 0;
    unsigned int blockSize = 65536;
    unsigned int seed = 1;
    unsigned int file = 0;
    unsigned int cancelFile = 0;
    unsigned int memoryCeiling = 0;
    std::string fmid;
    std::string cancelFmid;
    std::string name = "share.bin";
    bool cancel = false;
    bool listen = false;
    bool early = false;
};

bool Parse(int argc, char** argv, Options& aOut) {
    if (argc < 2) return false;
    aOut.role = argv[1];
    for (int i = 2; i < argc; ++i) {
        std::string flag = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (flag == "--controller")
            aOut.controller = value();
        else if (flag == "--group")
            aOut.group = value();
        else if (flag == "--blocks")
            aOut.blocks = std::strtoul(value().c_str(), nullptr, 10);
        else if (flag == "--block-size")
            aOut.blockSize = std::strtoul(value().c_str(), nullptr, 10);
        else if (flag == "--seed")
            aOut.seed = std::strtoul(value().c_str(), nullptr, 10);
        else if (flag == "--file")
            aOut.file = std::strtoul(value().c_str(), nullptr, 10);
        else if (flag == "--fmid")
            aOut.fmid = value();
        else if (flag == "--cancel-fmid")
            aOut.cancelFmid = value();
        else if (flag == "--memory-ceiling")
            aOut.memoryCeiling = std::strtoul(value().c_str(), nullptr, 10);
        else if (flag == "--listen")
            aOut.listen = true;
        else if (flag == "--name")
            aOut.name = value();
        else if (flag == "--early")
            aOut.early = true;
        else if (flag == "--cancel" && aOut.role == "share")
            aOut.cancel = true;
        else if (flag == "--cancel")
            aOut.cancelFile = std::strtoul(value().c_str(), nullptr, 10);
        else
            return false;
    }
    return (aOut.role == "share" || aOut.role == "fetch") && !aOut.controller.empty() &&
           aOut.blocks > 0;
}

void Say(const std::string& aLine) {
    std::printf("%s\n", aLine.c_str());
    std::fflush(stdout);
}

using Clock = std::chrono::steady_clock;

// Microseconds of the wall clock, which the processes of one run share.
long long WallMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

double SecondsSince(Clock::time_point aStart) {
    return std::chrono::duration<double>(Clock::now() - aStart).count();
}

// What the group tells this participant, on the main thread.
class Participant : public ISDGroupSink, public ISDFileServiceSink {
public:
    explicit Participant(const Options& aOptions) : m_options(aOptions) {}

    void Start() {
        CSDService* service = CSDService::Instance();
        if (m_options.memoryCeiling) CFileManager::Instance()->SetMemoMax(m_options.memoryCeiling);
        if (m_options.listen) {
            for (int attempt = 0; attempt < 5 && !service->IsSupportP2P(); ++attempt)
                service->StartP2P(
                    TransportAddress("127.0.0.1", FreeLoopbackPort(), NET_PROTOCOL_TCP));
        }
        ISDGroup* group = nullptr;
        service->CreateGroup(m_options.group.c_str(), CCmUserID(getpid(), 1), this, group);
        m_group = static_cast<CSDCliGroup*>(group);
        group->ReleaseReference();
        CSDGroupInfo info(m_options.group.c_str());
        info.m_p2p = m_options.listen ? 1 : 0;
        CBrenRosterInfo roster(CBrenSID(0), CCmUserID(getpid(), 1), "participant", 0, 0, "");
        CRtString controller(m_options.controller.c_str());
        m_group->JoinGroup(info, roster, 1, &controller, 0);
    }

    void OnJoinSDGroup(const CRtString&, int aResult) override {
        if (aResult != RT_OK) return;
        ++m_joins;
        unsigned int node = static_cast<unsigned int>(m_group->GetLocalPortID());
        Say("joined node=" + std::to_string(node) + " count=" + std::to_string(m_joins));
        if (m_joins > 1) return;  // a re-join restores what is under way
        m_files = m_group->GetFileService();
        m_files->Register(this);
        if (m_options.role == "share") {
            Share();
            return;
        }
        AskFile(m_options.fmid, m_fileWanted);
        if (m_options.early && m_fileWanted) {
            m_fileWanted = false;
            Fetch();
        }
    }

    // A fetcher knows a file by its cache id from the sharer; the server hands out its record
    // on request, and the fetch starts once the group has it.
    void Poll() {
        SampleMemory();
        if (m_fileWanted && Knows(m_options.file, m_options.fmid)) {
            m_fileWanted = false;
            Fetch();
        }
        if (m_extraWanted && Knows(m_options.cancelFile, m_options.cancelFmid)) {
            m_extraWanted = false;
            FetchExtra();
        }
    }

    void OnShareBlockConfirm(ISDFileService*, const CBrenSID&, unsigned int aFile,
                             unsigned int aBlock, int aResult) override {
        SampleMemory();
        if (aFile == m_extra && aFile != 0) {
            OnExtraConfirm(aBlock, aResult == RT_OK, kExtraBlocks - 1);
            return;
        }
        if (aResult != RT_OK) {
            ++m_failed;
            ShareBlock(aBlock);  // the session would share it again
            return;
        }
        if (!m_done.insert(aBlock).second) {
            ++m_doubled;
            return;
        }
        Say("shared=" + std::to_string(m_done.size()));
        if (m_done.size() != m_options.blocks) return;
        char line[256];
        std::snprintf(
            line, sizeof(line), "share-done seconds=%.3f doubled=%u failed=%u start=%lld %s",
            SecondsSince(m_start), m_doubled, m_failed, m_startWall, MemoryFields().c_str());
        Say(line);
        if (m_options.cancel) ShareExtra();
    }

    void OnRetrieveBlockConfirm(ISDFileService*, const CBrenSID&, unsigned int aFile,
                                unsigned int aBlock, unsigned int aLength,
                                unsigned char* aData) override {
        SampleMemory();
        if (aFile == m_options.cancelFile && aFile != 0) {
            OnExtraConfirm(aBlock, aLength != 0, kFetchedExtraBlocks - 1);
            return;
        }
        if (aFile != m_options.file) return;
        if (!aLength || !aData) {
            ++m_failed;
            m_files->RetrieveBlock(kSession, aFile, aBlock, SD_PRIORITY_NORMAL);
            return;
        }
        if (!m_got.insert(aBlock).second) {
            ++m_doubled;
            return;
        }
        Hash(aBlock, std::string(reinterpret_cast<const char*>(aData), aLength));
        Say("got=" + std::to_string(m_got.size()));
        if (m_got.size() != m_options.blocks) return;
        CFlowsStatistics& flows = m_group->GetFlows();
        char line[320];
        std::snprintf(
            line, sizeof(line),
            "fetch-done seconds=%.3f md5=%s doubled=%u failed=%u svr=%lld p2p=%lld end=%lld %s",
            SecondsSince(m_start), m_md5.Hex().c_str(), m_doubled, m_failed, flows.m_svrRecv,
            flows.m_p2pRecv, WallMicros(), MemoryFields().c_str());
        Say(line);
        if (m_options.cancelFile) AskFile(m_options.cancelFmid, m_extraWanted);
    }

private:
    // The sharer's second file has four blocks and cancels the last while it waits; the
    // fetcher asks for the three that were shared and cancels the second.
    enum : unsigned int {
        kExtraBlocks = 4,
        kExtraSeed = 7777,
        kFetchedExtraBlocks = 3,
        kCancelledRetrieve = 2,
    };
    static constexpr CBrenSID kSession = CBrenSID(0x5e551);

    void Share() {
        m_file = m_files->GetNewFileID(m_options.name.c_str(), 1, m_options.blocks);
        Say("file=" + std::to_string(m_file) +
            " fmid=" + FMFileIDToString(m_files->GetFMFileID(m_file)).c_str());
        m_start = Clock::now();
        m_startWall = WallMicros();
        for (unsigned int block = 1; block <= m_options.blocks; ++block) ShareBlock(block);
    }
    void ShareBlock(unsigned int aBlock) {
        std::string bytes =
            SDSharePattern(m_options.blockSize, SDShareBlockSeed(m_options.seed, aBlock));
        m_files->ShareBlock(kSession, m_file, aBlock, static_cast<unsigned int>(bytes.size()),
                            reinterpret_cast<unsigned char*>(&bytes[0]), SD_PRIORITY_NORMAL, 1);
    }
    // A second file whose third block is cancelled while it waits: the others still go.
    void ShareExtra() {
        m_extra = m_files->GetNewFileID("extra.bin", 1, kExtraBlocks);
        Say("extra=" + std::to_string(m_extra) +
            " fmid=" + FMFileIDToString(m_files->GetFMFileID(m_extra)).c_str());
        for (unsigned int block = 1; block <= kExtraBlocks; ++block) {
            std::string bytes = SDSharePattern(4096, SDShareBlockSeed(kExtraSeed, block));
            m_files->ShareBlock(kSession, m_extra, block, 4096,
                                reinterpret_cast<unsigned char*>(&bytes[0]), SD_PRIORITY_NORMAL, 1);
        }
        m_files->CancelShare(m_extra, kExtraBlocks);
    }

    // Blocks are hashed in order: one that comes early waits for those before it.
    void Hash(unsigned int aBlock, std::string aBytes) {
        m_early[aBlock] = std::move(aBytes);
        for (auto next = m_early.find(m_nextHashed); next != m_early.end();
             next = m_early.find(m_nextHashed)) {
            m_md5.Add(next->second);
            m_early.erase(next);
            ++m_nextHashed;
        }
    }

    void SampleMemory() {
        m_memoPeak = std::max(m_memoPeak, CFileManager::Instance()->GetMemoCount());
    }
    std::string MemoryFields() {
        SampleMemory();
        return "memo=" + std::to_string(CFileManager::Instance()->GetMemoCount()) +
               " memo-peak=" + std::to_string(m_memoPeak);
    }

    void AskFile(const std::string& aFmid, bool& aWanted) {
        _GUID id;
        if (!StringToFMFileID(aFmid.c_str(), id)) {
            Say("bad-fmid=" + aFmid);
            return;
        }
        m_files->GetFileID4FM(id);
        aWanted = true;
    }
    bool Knows(unsigned int aFile, const std::string& aFmid) {
        return FMFileIDToString(m_files->GetFMFileID(aFile)) == CRtString(aFmid.c_str());
    }

    void Fetch() {
        m_start = Clock::now();
        for (unsigned int block = 1; block <= m_options.blocks; ++block)
            m_files->RetrieveBlock(kSession, m_options.file, block, SD_PRIORITY_NORMAL);
    }
    // The cancelled block's retrieve ends; the three others are still fetched.
    void FetchExtra() {
        for (unsigned int block = 1; block <= kFetchedExtraBlocks; ++block)
            m_files->RetrieveBlock(kSession, m_options.cancelFile, block, SD_PRIORITY_NORMAL);
        m_files->CancelRetrieve(kSession, m_options.cancelFile, kCancelledRetrieve, 0);
    }

    // Every confirmation of the second file is told; once the expected ones are in, the list
    // is printed, and anything after it is a confirmation that should not have come.
    void OnExtraConfirm(unsigned int aBlock, bool aOk, size_t aExpected) {
        if (m_extraReported) {
            Say("late=" + std::to_string(aBlock) + " ok=" + std::to_string(aOk));
            return;
        }
        if (!aOk) {
            Say("extra-failed=" + std::to_string(aBlock));
            return;
        }
        m_extraConfirmed.push_back(aBlock);
        if (m_extraConfirmed.size() != aExpected) return;
        m_extraReported = true;
        // Blocks may complete in any order; the set is what counts.
        std::sort(m_extraConfirmed.begin(), m_extraConfirmed.end());
        std::string list;
        for (unsigned int block : m_extraConfirmed)
            list += (list.empty() ? "" : ",") + std::to_string(block);
        Say("cancel-done confirmed=" + list);
    }

    Options m_options;
    CRtAutoPtr<CSDCliGroup> m_group;
    ISDFileService* m_files = nullptr;
    unsigned int m_joins = 0;
    unsigned int m_file = 0;
    unsigned int m_extra = 0;
    std::set<unsigned int> m_done;
    std::set<unsigned int> m_got;
    std::map<unsigned int, std::string> m_early;
    unsigned int m_nextHashed = 1;
    Md5Stream m_md5;
    unsigned int m_memoPeak = 0;
    std::vector<unsigned int> m_extraConfirmed;
    bool m_extraReported = false;
    bool m_fileWanted = false;
    bool m_extraWanted = false;
    unsigned int m_doubled = 0;
    unsigned int m_failed = 0;
    Clock::time_point m_start = Clock::now();
    long long m_startWall = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: sd_peer share|fetch --controller tcp://H:P --blocks N [...]\n");
        return 2;
    }
    // The service, its groups and links live on this thread, as on the library's main thread.
    threadtest::TaskThread main;
    Participant participant(options);
    main.Run([&] { participant.Start(); });
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        main.Run([&] { participant.Poll(); });
    }
}
