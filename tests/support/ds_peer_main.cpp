// One document-sharing participant as a process of its own, the library root as the client
// program makes it, with the real shared-data service: it joins through a controller, carries
// out the commands on its standard input and reports what its document sink is told on its
// standard output, one line each. Page pictures that arrive are written to the save folder.
//
//   ds_peer --controller 127.0.0.1:P --meeting M --user N --role host|attendee --saves DIR
//           [--keyword K]
//
// With a key word the conference is secured under it (its data cipher on).
//
// Commands:
//   board                          a whiteboard of one 4000 x 3000 page
//   pictures W H PATH...           a document of one page per JPEG (.jpg) or PNG (.png) file
//   rect DOC PAGE L T R B COLOUR   a rectangle of line width 3 (COLOUR as 0xBBGGRR)
//   switch DOC PAGE                shows the page, as the view asks for it
//   sync                           the others follow this one's page switches
// Reports:
//   ready | made DOC | drawn ID | done VERB
//   newdoc DOC TYPE | newpage DOC PAGE | switchpage DOC PAGE | ant DOC PAGE ID
//   pagedata DOC PAGE TYPE LENGTH PATH
// It leaves and exits 0 when its input closes; 2-4 when it could not join.
#include <openssl/crypto.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "conference/Annotation/BrenAnnotation.h"
#include "conference/Ds/CDSCmdNewAnt.h"
#include "conference/Ds/CDSCmdNewDoc.h"
#include "conference/Ds/CDSCmdNewPage.h"
#include "conference/Ds/CDSCmdPageData.h"
#include "conference/Ds/CDSCmdSwitchDoc.h"
#include "conference/Ds/CDSCmdSwitchPage.h"
#include "conference/Ds/CDSCmdSync.h"
#include "conference/Ds/Component/CDs.h"
#include "conference/Ds/IDSComponent.h"
#include "support/ControllerParticipant.h"
#include "support/NoSoundDevices.h"
#include "support/RealSDService.h"
#include "support/TestHome.h"
#include "support/ThreadTestUtil.h"

namespace {

const auto kPatience = std::chrono::seconds(30);
const int kJpeg = 5;
const int kPng = 7;

void Say(const std::string& aLine) {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    std::printf("%s\n", aLine.c_str());
    std::fflush(stdout);
}

// Reports the participant's document events; library's main thread.
class ReportingSink : public IDsSink {
public:
    explicit ReportingSink(std::string aSaves) : m_saves(std::move(aSaves)) {}

    void OnCommend(void* aCommand) override {
        auto* base = static_cast<CDSCmdBase*>(aCommand);
        std::ostringstream line;
        switch (base->GetCmdType()) {
            case DSCMD_NEWDOC: {
                auto* cmd = static_cast<CDSCmdNewDoc*>(base);
                line << "newdoc " << cmd->m_dwDocID << " " << cmd->GetDocType();
                break;
            }
            case DSCMD_NEWPAGE: {
                auto* cmd = static_cast<CDSCmdNewPage*>(base);
                line << "newpage " << cmd->m_dwDocID << " " << cmd->m_dwPageID;
                break;
            }
            case DSCMD_SWITCHPAGE: {
                auto* cmd = static_cast<CDSCmdSwitchPage*>(base);
                line << "switchpage " << cmd->m_dwDocID << " " << cmd->m_dwPageID;
                break;
            }
            case DSCMD_NEWANT: {
                auto* cmd = static_cast<CDSCmdNewAnt*>(base);
                auto* annotation = static_cast<bvkconf::CBrenAntBase*>(cmd->m_pAnnotation);
                line << "ant " << cmd->m_dwDocID << " " << cmd->m_dwPageID << " "
                     << (annotation ? annotation->GetAtnObjectID() : 0);
                break;
            }
            case DSCMD_PAGEDATA: {
                auto* cmd = static_cast<CDSCmdPageData*>(base);
                const std::string path = m_saves + "/" + std::to_string(cmd->m_dwDocID) + "-" +
                                         std::to_string(cmd->m_dwPageID) +
                                         (cmd->m_nPictureType == kPng ? ".png" : ".jpg");
                if (cmd->m_pData)
                    std::ofstream(path, std::ios::binary)
                        .write(reinterpret_cast<const char*>(cmd->m_pData),
                               std::streamsize(cmd->m_dwDataLen));
                line << "pagedata " << cmd->m_dwDocID << " " << cmd->m_dwPageID << " "
                     << cmd->m_nPictureType << " " << cmd->m_dwDataLen << " " << path;
                break;
            }
            default:
                line << "event " << base->GetCmdType();
                break;
        }
        Say(line.str());
    }

private:
    std::string m_saves;
};

std::string Contents(const std::string& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The commands, carried out on the library's main thread.
class Presenter {
public:
    explicit Presenter(IDSComponent* aDs) : m_ds(aDs) {}

    void Board() {
        CDSCmdNewDoc newDoc;
        newDoc.Init(0, "board", 0);
        newDoc.SetDocType(5);
        const int id = m_ds->SendCommend(&newDoc);
        CDSCmdNewPage page;
        page.Init(static_cast<unsigned>(id), 1, 4000, 3000);
        page.SetDocType(5);
        m_ds->SendCommend(&page);
        Say("made " + std::to_string(id));
    }

    void Pictures(unsigned aWidth, unsigned aHeight, const std::vector<std::string>& aPaths) {
        CDSCmdNewDoc newDoc;
        newDoc.Init(0, "pictures", static_cast<int>(aPaths.size()));
        newDoc.SetDocType(3);
        const auto id = static_cast<unsigned>(m_ds->SendCommend(&newDoc));
        for (unsigned page = 1; page <= aPaths.size(); ++page) {
            CDSCmdNewPage newPage;
            newPage.Init(id, page, aWidth, aHeight);
            newPage.SetDocType(3);
            m_ds->SendCommend(&newPage);
            const std::string& path = aPaths[page - 1];
            std::string bits = Contents(path);
            CDSCmdPageData data;
            data.Init(id, page, static_cast<unsigned>(bits.size()),
                      reinterpret_cast<unsigned char*>(&bits[0]), aWidth, aHeight);
            data.SetDocType(3);
            data.SetPictureType(
                path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0 ? kPng : kJpeg);
            m_ds->SendCommend(&data);
        }
        Say("made " + std::to_string(id));
    }

    void Rect(unsigned aDoc, unsigned aPage, int aLeft, int aTop, int aRight, int aBottom,
              unsigned aColour) {
        bvkconf::CBrenAntRect rect;
        rect.SetAtnType(bvkconf::ANT_TYPE_RECT);
        rect.SetLineColor(aColour);
        rect.SetLineWidth(3);
        rect.AddPoint({aLeft, aTop});
        rect.AddPoint({aRight, aBottom});
        CDSCmdNewAnt draw;
        draw.Init(aDoc, aPage, &rect);
        m_ds->SendCommend(&draw);
        Say("drawn " + std::to_string(rect.GetAtnObjectID()));
    }

    void Switch(unsigned aDoc, unsigned aPage) {
        CDSCmdSwitchDoc doc;
        doc.Init(aDoc);
        m_ds->SendCommend(&doc);
        CDSCmdSwitchPage page;
        page.Init(aDoc, aPage);
        m_ds->SendCommend(&page);
    }

    void Sync() {
        CDSCmdSync sync;
        sync.Init(true);
        m_ds->SendCommend(&sync);
    }

private:
    IDSComponent* m_ds;
};

struct Options {
    std::string controller, meeting = "ds-peer", role = "attendee", saves = ".", keyword;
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
        else if (option == "--role")
            aOptions.role = value;
        else if (option == "--saves")
            aOptions.saves = value;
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
                     "usage: ds_peer --controller HOST:PORT --meeting M --user N "
                     "[--role host|attendee] [--saves DIR] [--keyword K]\n");
        return 2;
    }
    TestHome home;
    UseNoSoundDevices();
    // The cipher of a secured conference loads its settings once, keeping error state on the
    // loading thread; on this thread it is released at exit with the library, while the main
    // thread below is never ended.
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    sdtest::UseRealSDService();
    static threadtest::TaskThread* main = new threadtest::TaskThread;
    ControllerParticipant self(*main);
    ReportingSink sink(options.saves);
    IDSComponent* ds = nullptr;
    self.Run([&] {
        ds = self.Components().m_pDS;
        ds->SetSink(&sink);
    });
    const std::string secured = options.keyword.empty()
                                    ? ""
                                    : ControllerParticipant::P("SecurityFlag", "1") +
                                          ControllerParticipant::P("KeyWord", options.keyword);
    if (self.Join(options.controller, options.meeting, options.user, secured, options.role) != 0)
        return 2;
    if (!threadtest::WaitUntil([&] { return self.Joined(); }, kPatience)) return 3;
    const bool onChannel = threadtest::WaitUntil(
        [&] {
            unsigned channel = 0;
            self.Run([&] { channel = ds->GetDs()->GetDsChanUserTop(); });
            return channel != 0;
        },
        kPatience);
    if (!onChannel) return 4;
    Say("ready");

    Presenter presenter(ds);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        self.Run([&] {
            if (verb == "board") {
                presenter.Board();
            } else if (verb == "pictures") {
                unsigned width = 0, height = 0;
                words >> width >> height;
                std::vector<std::string> paths;
                for (std::string path; words >> path;) paths.push_back(path);
                presenter.Pictures(width, height, paths);
            } else if (verb == "rect") {
                unsigned doc = 0, page = 0, colour = 0;
                int left = 0, top = 0, right = 0, bottom = 0;
                words >> doc >> page >> left >> top >> right >> bottom >> std::hex >> colour;
                presenter.Rect(doc, page, left, top, right, bottom, colour);
            } else if (verb == "switch") {
                unsigned doc = 0, page = 0;
                words >> doc >> page;
                presenter.Switch(doc, page);
            } else if (verb == "sync") {
                presenter.Sync();
            }
        });
        Say("done " + verb);
    }
    self.Exit();
    return 0;
}
