// What a stranger gets from a participant's peer-to-peer port. Participants, each a process
// of its own (ft_peer, ds_peer), share a file or a document page in a conference of the test
// conference server on 127.0.0.1, with its data cipher on or off; a stranger written here knows
// only the group id (the meeting number), connects to the participant's listening port,
// authenticates with a free node id of the group's server and pulls the shared block. Every
// participant accepts it and serves the block: in a secured conference a page comes as the
// conference cipher's bytes, which only the conference key opens, while a file's blocks come
// as they were offered, since file transfer shares them without the cipher in any conference.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Common/sdcommon/pdu/CSDDataPullRqst.h"
#include "Common/sdcommon/pdu/CSDNodeAuthRqst.h"
#include "support/AesReference.h"
#include "support/FfmpegCli.h"
#include "support/HexText.h"
#include "support/ParticipantProcess.h"
#include "support/SDRawClient.h"
#include "support/ScratchFolder.h"
#include "support/TestConfServer.h"
#include "support/TestHome.h"
#include "support/TestProviderController.h"
#include "support/TestSDServer.h"
#include "support/TextWords.h"

namespace {

namespace fs = std::filesystem;
using Millis = std::chrono::milliseconds;
using Stranger = sdtestpeer::RawLink<EVENT_TYPE_SHARE>;

const char kKeyWord[] = "stranger-e2e";
// The cipher's initialisation vector when the settings name none.
const char kDefaultIv[] = "31415926535897932384626433832795";
// A node id in the group server's numbering that it never gives out in these runs.
const unsigned int kFreeNode = TestSDServer::SERVER_NUMBER << 24 | 0xABCu << 8;
// An offer of three whole 64 KiB blocks and a part.
const size_t kFileSize = 3 * 65536 + 1000;

std::string Md5(const std::string& aText) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(aText.data(), aText.size(), digest, &length, EVP_md5(), nullptr);
    return std::string(reinterpret_cast<const char*>(digest), length);
}

// The conference data cipher run backwards, from OpenSSL rather than the code under test: the
// key is the MD5 of the key word, then the MD5 of the conference id and its (empty) password.
std::string Decipher(const std::string& aBytes, const std::string& aMeeting) {
    return ReferenceAes(EVP_aes_256_ofb(), Md5(kKeyWord) + Md5(aMeeting), FromHex(kDefaultIv),
                        aBytes, false);
}

bool Holds(const std::string& aBytes, const std::string& aContent) {
    return !aContent.empty() && aBytes.find(aContent) != std::string::npos;
}

// Whether the participant's library has logged aText, waiting for its log to be written.
bool Logged(const ParticipantProcess& aPeer, const std::string& aText) {
    return threadtest::WaitUntil([&] {
        std::error_code none;
        for (const auto& entry : fs::recursive_directory_iterator(aPeer.Home(), none))
            if (entry.is_regular_file(none) && Holds(Contents(entry.path()), aText)) return true;
        return false;
    });
}

// What the stranger got of the participant at aListener.
struct Pulled {
    bool accepted = false;
    std::string bytes;
};

Pulled PullAsStranger(const TransportAddress& aListener, const std::string& aGroup,
                      unsigned int aFile, unsigned int aBlock) {
    Pulled pulled;
    Stranger stranger(aListener);
    if (!threadtest::WaitUntil([&] { return stranger.Connected(); })) return pulled;
    const CBrenSID self(kFreeNode);
    stranger.Send(CSDNodeAuthRqst(self, self, CSDGroupInfo(aGroup.c_str()),
                                  TransportAddress("127.0.0.1", 7100, NET_PROTOCOL_TCP), 100));
    pulled.accepted = stranger.WaitType(CSDPduBase::TYPE_NODE_AUTH_RSPN);
    if (!pulled.accepted) return pulled;
    stranger.Send(CSDDataPullRqst(self, self, SD_PRIORITY_NORMAL, aFile, aBlock));
    threadtest::WaitUntil([&] {
        pulled.bytes = stranger.Assembled(aFile, aBlock);
        return !pulled.bytes.empty() || stranger.Count(CSDPduBase::TYPE_DATA_PULL_RSPN_FAIL) > 0;
    });
    return pulled;
}

enum class Sharing { File, Page };
enum class Form { Clear, Ciphered };

struct Case {
    const char* name;
    Sharing sharing;
    bool secured;
    Form served;
};

void PrintTo(const Case& aCase, std::ostream* aOut) { *aOut << aCase.name; }

class StrangerPull : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        const TransportAddress store = sd.Address();
        conf.Controller().AnswerSDGroupPing(0, TestSDServer::SERVER_NUMBER, {store}, store);
    }

    std::vector<std::string> Secured(std::vector<std::string> aArgs) const {
        if (GetParam().secured) aArgs.insert(aArgs.end(), {"--keyword", kKeyWord});
        return aArgs;
    }

    // The file's first block as its offerer holds it, and the offer's bytes.
    void ShareFile(unsigned int& aHandle, std::string& aContent) {
        offerer.reset(new ParticipantProcess(
            "ft_peer", Secured({"--controller", conf.ControllerAddress().c_str(), "--meeting",
                                meeting, "--user", "641"})));
        ASSERT_FALSE(offerer->Await("joined ").empty());
        std::mt19937 random(64);
        std::string bytes(kFileSize, '\0');
        for (char& byte : bytes) byte = static_cast<char>(random());
        const fs::path path = scratch.path / "report.bin";
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        // The session's channels come after the join: until they have, an offer is refused.
        std::string info;
        for (int attempt = 0; attempt < 20 && info.empty(); ++attempt) {
            offerer->Tell("offer " + path.string() + " quarterly");
            info = offerer->Await("info report.bin ", Millis(3000));
        }
        ASSERT_FALSE(info.empty());
        aHandle = static_cast<unsigned int>(std::stoul(Word(info, 2)));
        ASSERT_FALSE(offerer->Await("up " + std::to_string(aHandle) + " 100").empty());
        aContent = bytes.substr(0, 65536);
    }

    // A host presents a page; an attendee shows it and so holds its picture's block.
    void SharePage(unsigned int& aHandle, std::string& aContent) {
        const fs::path png = scratch.path / "page.png";
        ASSERT_EQ(0, ffmpegcli::Run("ffmpeg -nostdin -v error -f lavfi -i "
                                    "testsrc=size=320x240 -frames:v 1 '" +
                                    png.string() + "'")
                         .status);
        auto peer = [&](const char* aUser, const char* aRole) {
            return new ParticipantProcess(
                "ds_peer",
                Secured({"--controller", conf.ControllerAddress().c_str(), "--meeting", meeting,
                         "--user", aUser, "--role", aRole, "--saves", scratch.path.string()}));
        };
        presenter.reset(peer("642", "host"));
        viewer.reset(peer("643", "attendee"));
        for (auto* process : {presenter.get(), viewer.get()})
            ASSERT_EQ("ready", process->Await("ready"));
        presenter->Tell("pictures 320 240 " + png.string());
        const std::string doc = Word(presenter->Await("made "), 1);
        ASSERT_FALSE(doc.empty());
        presenter->Tell("switch " + doc + " 1");
        ASSERT_FALSE(viewer->Await("newpage " + doc + " 1").empty());
        viewer->Tell("switch " + doc + " 1");
        const std::string data = viewer->Await("pagedata " + doc + " 1");
        ASSERT_FALSE(data.empty());
        // The participant itself reads the page whole, whatever the stranger gets.
        aContent = Contents(png);
        ASSERT_EQ(aContent, Contents(Word(data, 5)));
        aHandle = static_cast<unsigned int>(std::stoul(doc));
    }

    // The first block of the file that the group's server holds whole, once it holds one: an
    // offer is done when its blocks are stored at the offerer, before they reach the server.
    unsigned int HeldBlock(unsigned int aHandle) {
        unsigned int held = 0;
        sd.WaitFor(
            [&] {
                for (const tagFileInfo& file : sd.Files(meeting)) {
                    if (file.fileHandle != aHandle) continue;
                    for (unsigned int block = file.blockBeg; !held && block < file.blockBeg + 64;
                         ++block)
                        if (!sd.BlockBytes(meeting, aHandle, block).empty()) held = block;
                    if (held) return true;
                }
                return false;
            },
            Millis(30000));
        return held;
    }

    TestSDServer sd;
    TestConfServer conf;
    ScratchFolder scratch{"sd-stranger"};
    const char* meeting = "6464";
    std::unique_ptr<ParticipantProcess> offerer, presenter, viewer;
};

TEST_P(StrangerPull, AStrangerThatKnowsTheGroupIdIsServedTheBlock) {
    unsigned int handle = 0;
    std::string content;
    if (GetParam().sharing == Sharing::File)
        ShareFile(handle, content);
    else
        SharePage(handle, content);
    ASSERT_FALSE(HasFatalFailure());
    const unsigned int block = HeldBlock(handle);
    ASSERT_NE(0u, block);
    // The one participant that holds the block and listens: the host of a conference does
    // not take peer links.
    const std::vector<TransportAddress> listeners = sd.Listeners(meeting);
    ASSERT_EQ(1u, listeners.size());

    // The offerer's conference is secured, even though its file's blocks come in clear.
    if (offerer && GetParam().secured) {
        EXPECT_TRUE(Logged(*offerer, "conference support security"));
    }

    const Pulled pulled = PullAsStranger(listeners[0], meeting, handle, block);
    EXPECT_TRUE(pulled.accepted);
    ASSERT_FALSE(pulled.bytes.empty());
    // What the participant serves is what it stored and pushed to the server.
    EXPECT_EQ(sd.BlockBytes(meeting, handle, block), pulled.bytes);
    if (GetParam().served == Form::Clear) {
        EXPECT_TRUE(Holds(pulled.bytes, content));
    } else {
        EXPECT_FALSE(Holds(pulled.bytes, content.substr(0, 64)));
        EXPECT_TRUE(Holds(Decipher(pulled.bytes, meeting), content));
    }
    // Each leaves when its input closes, and ends cleanly.
    for (ParticipantProcess* peer : {offerer.get(), presenter.get(), viewer.get()}) {
        if (!peer) continue;
        peer->CloseInput();
        EXPECT_EQ(0, peer->Wait(Millis(30000)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    OpenAndSecured, StrangerPull,
    ::testing::Values(Case{"OpenFile", Sharing::File, false, Form::Clear},
                      Case{"SecuredFile", Sharing::File, true, Form::Clear},
                      Case{"OpenPage", Sharing::Page, false, Form::Clear},
                      Case{"SecuredPage", Sharing::Page, true, Form::Ciphered}),
    [](const ::testing::TestParamInfo<Case>& aInfo) { return std::string(aInfo.param.name); });

}  // namespace

int main(int argc, char** argv) {
    TestHome home;
    if (home.Path().empty()) return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
