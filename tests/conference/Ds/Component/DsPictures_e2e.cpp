// A presenter shares a document of a PNG and a JPEG page; two other participants, each a
// process of its own (the ds_peer program) in one conference of the test conference server on
// 127.0.0.1, fetch the pages' pictures through the test shared-data server when they show the
// pages. Each received picture is the presenter's, byte for byte and pixel for pixel as an
// independent decoder (ffmpeg) sees them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "support/FfmpegCli.h"
#include "support/ParticipantProcess.h"
#include "support/ScratchFolder.h"
#include "support/TestConfServer.h"
#include "support/TestHome.h"
#include "support/TestProviderController.h"
#include "support/TestSDServer.h"
#include "support/TextWords.h"

namespace {

namespace fs = std::filesystem;

// The picture's pixels as packed RGB, decoded by ffmpeg; empty when it does not decode.
std::string Pixels(const fs::path& aPicture) {
    const fs::path raw = aPicture.string() + ".rgb";
    const auto decoded =
        ffmpegcli::Run("ffmpeg -nostdin -hide_banner -v error -y -i '" + aPicture.string() +
                       "' -f rawvideo -pix_fmt rgb24 '" + raw.string() + "'");
    return decoded.status == 0 ? Contents(raw) : std::string();
}

struct Peer {
    Peer(const TestConfServer& aServer, unsigned aUser, const std::string& aRole)
        : process("ds_peer", {"--controller", aServer.ControllerAddress().c_str(), "--meeting",
                              "4545", "--user", std::to_string(aUser), "--role", aRole, "--saves",
                              saves.path.string()}) {}
    ScratchFolder saves{"ds-e2e"};  // before the process, which is told its path
    ParticipantProcess process;
};

TEST(DsPictures, PagePicturesReachTheOthersThroughSharedDataPixelForPixel) {
    TestSDServer sd;
    TestConfServer conf;
    const TransportAddress store = sd.Address();
    conf.Controller().AnswerSDGroupPing(0, TestSDServer::SERVER_NUMBER, {store}, store);

    ScratchFolder pictures{"ds-e2e"};
    const fs::path png = pictures.path / "page1.png", jpeg = pictures.path / "page2.jpg";
    ASSERT_EQ(0, ffmpegcli::Run("ffmpeg -nostdin -v error -f lavfi -i testsrc=size=320x240 "
                                "-frames:v 1 '" +
                                png.string() + "'")
                     .status);
    ASSERT_EQ(0, ffmpegcli::Run("ffmpeg -nostdin -v error -f lavfi -i "
                                "smptebars=size=320x240 -frames:v 1 -q:v 3 '" +
                                jpeg.string() + "'")
                     .status);

    Peer a(conf, 451, "host"), b(conf, 452, "attendee"), c(conf, 453, "attendee");
    for (Peer* peer : {&a, &b, &c}) ASSERT_EQ("ready", peer->process.Await("ready"));

    a.process.Tell("pictures 320 240 " + png.string() + " " + jpeg.string());
    const std::string doc = Word(a.process.Await("made "), 1);
    ASSERT_FALSE(doc.empty());
    a.process.Tell("switch " + doc + " 1");
    for (Peer* other : {&b, &c}) {
        ASSERT_EQ("newpage " + doc + " 2", other->process.Await("newpage " + doc + " 2"));
        for (int page = 1; page <= 2; ++page) {
            const std::string id = doc + " " + std::to_string(page);
            // Shown as the view shows a page: the component fetches the picture.
            other->process.Tell("switch " + id);
            const std::string data = other->process.Await("pagedata " + id);
            ASSERT_FALSE(data.empty()) << "no picture for page " << page;
            const fs::path sent = page == 1 ? png : jpeg;
            EXPECT_EQ(page == 1 ? "7" : "5", Word(data, 3));
            const fs::path received = Word(data, 5);
            EXPECT_TRUE(Contents(received) == Contents(sent)) << received;
            const std::string pixels = Pixels(received);
            EXPECT_EQ(320u * 240 * 3, pixels.size());
            EXPECT_TRUE(pixels == Pixels(sent)) << "page " << page;
        }
    }
    EXPECT_EQ(0u, sd.BadTotal());
    // Each leaves when its input closes, and ends cleanly.
    for (Peer* peer : {&a, &b, &c}) {
        peer->process.CloseInput();
        EXPECT_EQ(0, peer->process.Wait(std::chrono::milliseconds(30000)));
    }
}

}  // namespace

int main(int argc, char** argv) {
    TestHome home;
    if (home.Path().empty()) return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
