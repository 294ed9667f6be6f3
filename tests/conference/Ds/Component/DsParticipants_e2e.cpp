// Participants of one conference of the test conference server on 127.0.0.1, each in a
// process of its own (this program started again with "--participant"), share a whiteboard:
// the presenter opens it, draws a line, a labelled pointer and a CJK text, removes one and
// switches pages with synchronisation on; the others receive the documents and the
// annotations field for field, see the removal and follow the switch. Each participant
// reports what its sink sees on stdout, line by line, and takes commands on stdin.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "conference/Annotation/AnnotationWire.h"
#include "conference/Annotation/BrenAnnotation.h"
#include "conference/Ds/CDSCmdNewAnt.h"
#include "conference/Ds/CDSCmdNewDoc.h"
#include "conference/Ds/CDSCmdNewPage.h"
#include "conference/Ds/CDSCmdPageData.h"
#include "conference/Ds/CDSCmdRemoveAnt.h"
#include "conference/Ds/CDSCmdSwitchDoc.h"
#include "conference/Ds/CDSCmdSwitchPage.h"
#include "conference/Ds/CDSCmdSync.h"
#include "conference/Ds/CDSDocment.h"
#include "conference/Ds/CDSPage.h"
#include "conference/Ds/Component/CDSDocManager.h"
#include "conference/Ds/Component/CDs.h"
#include "conference/Ds/IDSComponent.h"
#include "support/ControllerParticipant.h"
#include "support/FakeSDService.h"
#include "support/TestConfServer.h"
#include "support/TestHome.h"
#include "support/TextWords.h"
#include "support/ThreadTestUtil.h"

namespace {

using Clock = std::chrono::steady_clock;
const auto kPatience = std::chrono::seconds(30);

// Turns a dump into one word of two lowercase digits per byte, so that spaces or line breaks in it
// cannot split the report line: a line break becomes "0a". The unsigned loop variable keeps bytes
// above 127 from giving a negative index.
std::string Hex(const std::string& aText) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : aText) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Called both from the thread reading commands and from the library's main thread, so the lock
// keeps lines whole. Stdout is a pipe here and would be buffered in blocks; without the flush the
// parent would wait for a line that is already written.
void Say(const std::string& aLine) {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    std::printf("%s\n", aLine.c_str());
    std::fflush(stdout);
}

// Reports every event of the participant's document sharing; library's main thread.
class ReportingSink : public IDsSink {
public:
    // The first word of a line is what the parent awaits and the rest is picked by position, so
    // the order of words is a contract with the test: in "ant 7 1 12 0a0b" word 3 is the
    // annotation's id and word 4 its dump.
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
            case DSCMD_NEWANT: {
                auto* cmd = static_cast<CDSCmdNewAnt*>(base);
                auto* annotation = static_cast<bvkconf::CBrenAntBase*>(cmd->m_pAnnotation);
                line << "ant " << cmd->m_dwDocID << " " << cmd->m_dwPageID << " "
                     << annotation->GetAtnObjectID() << " "
                     << Hex(annotationwire::Dump(annotation));
                break;
            }
            case DSCMD_REMOVEANT:
                line << "removeant " << static_cast<CDSCmdRemoveAnt*>(base)->m_dwAntID;
                break;
            case DSCMD_SWITCHPAGE: {
                auto* cmd = static_cast<CDSCmdSwitchPage*>(base);
                line << "switchpage " << cmd->m_dwDocID << " " << cmd->m_dwPageID;
                break;
            }
            default:
                line << "event " << base->GetCmdType();
                break;
        }
        Say(line.str());
    }
};

// One participant's process: joins, says "ready" once its document channel is up, then
// carries out the commands on its standard input until it closes.
int RunParticipant(const std::string& aController, const std::string& aMeeting, unsigned aUser,
                   const std::string& aRole) {
    TestHome home;
    FakeSDService files;  // file handles for the documents; pictures stay with their owner
    files.answerWithinCall = true;
    // Never deleted, so the thread outlives `self` and `sink`, which are used on it until the
    // process ends.
    static threadtest::TaskThread* main = new threadtest::TaskThread;
    ControllerParticipant self(*main);
    ReportingSink sink;
    IDSComponent* ds = nullptr;
    // `ds` is used right after this call, so the code counts on Run returning once the lambda has
    // finished. The component is touched through Run throughout, which keeps its calls on one
    // thread.
    self.Run([&] {
        ds = self.Components().m_pDS;
        ds->SetSink(&sink);
    });
    // Each stage that fails has an exit code of its own: 2 for a refused join, 3 for a join that
    // did not complete in time, 4 for a document channel that did not come up.
    if (self.Join(aController, aMeeting, aUser, "", aRole) != 0) return 2;
    if (!threadtest::WaitUntil([&] { return self.Joined(); }, kPatience)) return 3;
    // Having joined is not enough: until the conference has named the default channel this id is 0
    // and there is no destination for documents. "ready" is therefore said after it turns nonzero.
    bool onChannel = threadtest::WaitUntil(
        [&] {
            unsigned channel = 0;
            self.Run([&] { channel = ds->GetDs()->GetDsChanUserTop(); });
            return channel != 0;
        },
        kPatience);
    if (!onChannel) return 4;
    Say("ready");
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string verb;
        // Numbers that a command leaves out stay 0: "sync" gives 0 and 0, "draw 7" gives document
        // 7 and value 0.
        unsigned doc = 0, value = 0;
        words >> verb >> doc >> value;
        self.Run([&] {
            if (verb == "board") {
                CDSCmdNewDoc newDoc;
                newDoc.Init(0, "board", 0);
                newDoc.SetDocType(5);
                // The document is sent with id 0 and the real id comes back as the result; the
                // page needs it, so the two commands cannot change places.
                int id = ds->SendCommend(&newDoc);
                CDSCmdNewPage page;
                page.Init(static_cast<unsigned>(id), 1, 640, 480);
                page.SetDocType(5);
                ds->SendCommend(&page);
                Say("made " + std::to_string(id));
            } else if (verb == "pictures") {
                // A document of three pages, JPEG, PNG and JPEG, each stored as its picture.
                CDSCmdNewDoc newDoc;
                newDoc.Init(0, "pictures", 3);
                newDoc.SetDocType(3);
                int id = ds->SendCommend(&newDoc);
                // Indexed with page - 1 because pages count from 1: page 2 takes types[1], which
                // is 7, the PNG.
                const int types[] = {5, 7, 5};
                for (unsigned page = 1; page <= 3; ++page) {
                    CDSCmdNewPage newPage;
                    newPage.Init(static_cast<unsigned>(id), page, 320, 240);
                    newPage.SetDocType(3);
                    ds->SendCommend(&newPage);
                    // The bytes contain no zero, so building the string from the literal keeps
                    // them all: 10 for the JPEG and 11 for the PNG.
                    std::string bits = types[page - 1] == 5 ? "\xFF\xD8\xFF\xE0jpeg\xFF\xD9"
                                                            : "\x89PNG\r\n\x1A\npng";
                    CDSCmdPageData data;
                    data.Init(static_cast<unsigned>(id), page, static_cast<unsigned>(bits.size()),
                              reinterpret_cast<unsigned char*>(&bits[0]), 320, 240);
                    data.SetPictureType(types[page - 1]);
                    ds->SendCommend(&data);
                }
                Say("made " + std::to_string(id));
            } else if (verb == "page") {
                CDSCmdNewPage page;
                page.Init(doc, value, 640, 480);
                page.SetDocType(5);
                ds->SendCommend(&page);
            } else if (verb == "draw") {
                bvkconf::CBrenAntLine line;
                bvkconf::__tagPoint points[2] = {{10, 20}, {300, 200}};
                line.SetPoints(points, 2);
                line.SetLineColor(0x0000FF);
                line.SetLineWidth(3);
                bvkconf::CBrenAntPointer pointer;
                bvkconf::__tagPoint at{50, 60};
                pointer.SetPoint(at);
                std::u16string label = u"abc";
                // The 8 matches the label's size in bytes with its terminator, (3 + 1) * 2, while
                // the data length of 3 below and the text's 4 are counts of characters.
                pointer.SetName(reinterpret_cast<const unsigned char*>(label.c_str()), 8);
                pointer.Setdatalength(3);
                bvkconf::CBrenAntText text;
                std::u16string words16 = u"共享文档";
                text.SetText(reinterpret_cast<const unsigned char*>(words16.c_str()), 4);
                text.SetPoint(at);
                for (bvkconf::CBrenAntBase* annotation :
                     {static_cast<bvkconf::CBrenAntBase*>(&line),
                      static_cast<bvkconf::CBrenAntBase*>(&pointer),
                      static_cast<bvkconf::CBrenAntBase*>(&text)}) {
                    CDSCmdNewAnt draw;
                    draw.Init(doc, 1, annotation);
                    ds->SendCommend(&draw);
                    // Read after the command was sent, and then used to find the annotation on the
                    // page. The dump comes from the page's own object and not from the local one,
                    // so the parent compares the others' copies with what the presenter holds.
                    // Page 1 of the document has to exist for this.
                    unsigned id = annotation->GetAtnObjectID();
                    auto* kept = dynamic_cast<bvkconf::CBrenAntBase*>(
                        ds->GetDs()->GetDocManager()->FindPage(doc, 1)->FindByID(id));
                    Say("drawn " + std::to_string(id) + " " + Hex(annotationwire::Dump(kept)));
                }
            } else if (verb == "remove") {
                CDSCmdRemoveAnt remove;
                remove.Init(doc, 1, value);
                ds->SendCommend(&remove);
            } else if (verb == "current") {
                // Reports 0 when no document is current, so the parent gets an answer in either
                // case.
                CDSDocment* current = ds->GetDs()->GetDocManager()->GetCurrentDoc();
                Say("current " + std::to_string(current ? current->GetID() : 0));
            } else if (verb == "annotations") {
                // An unknown page is reported as 0 annotations, the same as an empty one.
                CDSPage* page = ds->GetDs()->GetDocManager()->FindPage(doc, 1);
                Say("annotations " + std::to_string(page ? page->GetCompostorCount() : 0));
            } else if (verb == "sync") {
                CDSCmdSync sync;
                sync.Init(true);
                ds->SendCommend(&sync);
            } else if (verb == "switch") {
                CDSCmdSwitchPage show;
                show.Init(doc, value);
                ds->SendCommend(&show);
            }
        });
        // Said after Run, so the command's own lines, such as "made" or "drawn", are out before
        // it.
        Say("done " + verb);
    }
    self.Exit();
    return 0;
}

// Path of this program, filled in by main; it has to be set before the first Child is built, which
// starts it again.
std::string g_self;

// A participant's process, its standard input and the lines of its standard output.
class Child {
public:
    Child(const std::string& aController, const std::string& aUser, const std::string& aRole) {
        int in[2], out[2];
        // When a pipe cannot be made the members keep their -1, and the destructor then has
        // nothing to close or wait for.
        if (pipe(in) != 0 || pipe(out) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            // The child must not keep the writing end of its own input: with that open it would
            // never see the end of input and would not leave its command loop.
            close(in[1]);
            close(out[0]);
            // Six arguments counting the program's name, which is the number main tests for. The
            // meeting is fixed at "4545", so all children of one server meet in the same
            // conference.
            execl(g_self.c_str(), g_self.c_str(), "--participant", aController.c_str(), "4545",
                  aUser.c_str(), aRole.c_str(), static_cast<char*>(nullptr));
            // Reached when the program could not be started. _exit leaves without running the exit
            // handlers or flushing the buffers copied from the parent.
            _exit(127);
        }
        close(in[0]);
        // With the parent's writing end closed, a read reports the end once the child has gone,
        // and Await can give up early instead of using its whole patience.
        close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }
    ~Child() {
        // Ends the child's command loop. Later children inherit this writing end, so an earlier
        // one sees the end of input after they have gone; local children are destroyed last to
        // first, which is the order this needs.
        if (m_in >= 0) close(m_in);
        if (m_pid > 0) {
            // It leaves when its input closes; a hung one is stopped after a bounded wait.
            for (int i = 0; i < 200 && waitpid(m_pid, nullptr, WNOHANG) == 0; ++i) usleep(50000);
            // The loop above waits up to 200 * 50 ms, 10 seconds. If it reaped the child, this
            // call returns -1 and not 0, so the kill is for a child that is still running.
            if (waitpid(m_pid, nullptr, WNOHANG) == 0) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
            }
        }
        if (m_out >= 0) close(m_out);
    }
    void Tell(const std::string& aLine) {
        std::string text = aLine + "\n";
        // A fatal assertion leaves just this function and the test goes on; the missing answer
        // then shows up in the next Await. Writing to a child that has ended fails here instead of
        // raising SIGPIPE, which main ignores.
        ASSERT_EQ(static_cast<ssize_t>(text.size()), write(m_in, text.data(), text.size()));
    }
    // The first line not yet awaited that starts with `aPrefix`; empty after the patience.
    std::string Await(const std::string& aPrefix, std::chrono::seconds aPatience = kPatience) {
        // One deadline for the whole call, so unrelated lines do not extend the wait. Lines that
        // do not match stay in m_lines, which lets the test await events in another order than
        // they came.
        Clock::time_point deadline = Clock::now() + aPatience;
        for (;;) {
            for (size_t i = 0; i < m_lines.size(); ++i) {
                if (m_lines[i].compare(0, aPrefix.size(), aPrefix) == 0) {
                    std::string found = m_lines[i];
                    m_lines.erase(m_lines.begin() + static_cast<long>(i));
                    return found;
                }
            }
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // Returns empty on a timeout and also as soon as the child's output has ended, as no
            // further line can come then.
            if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return "";
        }
    }

private:
    bool ReadSome(int aMillis) {
        pollfd fd{m_out, POLLIN, 0};
        if (poll(&fd, 1, aMillis) <= 0) return false;
        char buffer[4096];
        ssize_t got = read(m_out, buffer, sizeof(buffer));
        if (got <= 0) return false;
        m_partial.append(buffer, static_cast<size_t>(got));
        // Moves complete lines out and keeps the unfinished rest for the next read: "ready\nma"
        // yields "ready", and a following "de 7\n" completes "made 7".
        for (size_t end; (end = m_partial.find('\n')) != std::string::npos;) {
            m_lines.push_back(m_partial.substr(0, end));
            m_partial.erase(0, end + 1);
        }
        return true;
    }

    pid_t m_pid = -1;
    int m_in = -1, m_out = -1;
    std::vector<std::string> m_lines;
    std::string m_partial;
};

TEST(DsParticipants, APresentersWhiteboardReachesTheOthersInTheirOwnProcesses) {
    // Declared before the children, so it is destroyed after them and is still there while they
    // leave the conference.
    TestConfServer server;
    Child a(server.ControllerAddress(), "701", "host");
    Child b(server.ControllerAddress(), "702", "attendee");
    Child c(server.ControllerAddress(), "703", "attendee");
    // All three have to be on the channel before anything is drawn; otherwise B or C would get the
    // board as a late joiner does and not as live events.
    ASSERT_EQ("ready", a.Await("ready"));
    ASSERT_EQ("ready", b.Await("ready"));
    ASSERT_EQ("ready", c.Await("ready"));

    a.Tell("board");
    std::string made = a.Await("made ");
    ASSERT_FALSE(made.empty());
    std::string doc = Word(made, 1);
    EXPECT_EQ("newdoc " + doc + " 5", b.Await("newdoc "));
    EXPECT_EQ("newpage " + doc + " 1", b.Await("newpage "));
    EXPECT_EQ("newdoc " + doc + " 5", c.Await("newdoc "));

    a.Tell("draw " + doc);
    // A map makes the comparison below independent of the order in which annotations arrive; it
    // fails on a different id as well as on a different field.
    std::map<std::string, std::string> drawn;  // id -> fields
    for (int i = 0; i < 3; ++i) {
        std::string line = a.Await("drawn ");
        ASSERT_FALSE(line.empty());
        drawn[Word(line, 1)] = Word(line, 2);
    }
    for (Child* other : {&b, &c}) {
        std::map<std::string, std::string> received;
        for (int i = 0; i < 3; ++i) {
            std::string line = other->Await("ant " + doc + " 1 ");
            ASSERT_FALSE(line.empty());
            received[Word(line, 3)] = Word(line, 4);
        }
        EXPECT_EQ(drawn, received);
    }

    // The map orders ids as text and this is the middle one of the three. The checks that follow
    // hold for whichever annotation has it, as long as both sides name the same id.
    std::string pointerId = std::next(drawn.begin())->first;
    a.Tell("remove " + doc + " " + pointerId);
    EXPECT_EQ("removeant " + pointerId, b.Await("removeant "));
    EXPECT_EQ("removeant " + pointerId, c.Await("removeant "));

    // A document of three pictures: its pages reach the others (the pictures themselves stay in
    // A's process without a shared-data service between them).
    a.Tell("pictures");
    std::string pictures = Word(a.Await("made "), 1);
    for (Child* other : {&b, &c}) {
        EXPECT_EQ("newdoc " + pictures + " 3", other->Await("newdoc " + pictures));
        for (int page = 1; page <= 3; ++page)
            EXPECT_EQ("newpage " + pictures + " " + std::to_string(page),
                      other->Await("newpage " + pictures + " " + std::to_string(page)));
    }

    // A late joiner catches up from the server's enrolment records: the documents, their
    // pages, the last whiteboard current, the annotations less the removed one.
    a.Tell("board");
    std::string last = Word(a.Await("made "), 1);
    // Seeing the second board at B shows that it has passed through the server, so D joins after
    // it and must learn of it from the records.
    EXPECT_EQ("newdoc " + last + " 5", b.Await("newdoc " + last));
    Child d(server.ControllerAddress(), "704", "attendee");
    ASSERT_EQ("ready", d.Await("ready"));
    EXPECT_EQ("newdoc " + doc + " 5", d.Await("newdoc " + doc));
    EXPECT_EQ("newdoc " + last + " 5", d.Await("newdoc " + last));
    EXPECT_EQ("newdoc " + pictures + " 3", d.Await("newdoc " + pictures));
    EXPECT_EQ("newpage " + doc + " 1", d.Await("newpage " + doc));
    EXPECT_EQ("newpage " + pictures + " 3", d.Await("newpage " + pictures + " 3"));
    // Asked after D has reported the documents, so the current one is read once they are known
    // there.
    d.Tell("current");
    EXPECT_EQ("current " + last, d.Await("current "));
    // The annotations' records come after the documents' and end with the removal: counted
    // before that has arrived, a starved late joiner would still be catching up.
    EXPECT_EQ("removeant " + pointerId, d.Await("removeant "));
    d.Tell("annotations " + doc);
    // Three were drawn and one removed, which leaves 2.
    EXPECT_EQ("annotations 2", d.Await("annotations "));

    a.Tell("page " + doc + " 2");
    EXPECT_EQ("newpage " + doc + " 2", b.Await("newpage " + doc + " 2"));
    a.Tell("sync");
    // A new page is the presenter's current one: going back to page 1 is the switch.
    a.Tell("switch " + doc + " 1");
    // Takes the first "switchpage" line not yet awaited, so an earlier switch to another page
    // would fail the check too.
    EXPECT_EQ("switchpage " + doc + " 1", b.Await("switchpage "));
    EXPECT_EQ("switchpage " + doc + " 1", c.Await("switchpage "));
    EXPECT_EQ("switchpage " + doc + " 1", d.Await("switchpage "));
}

}  // namespace

int main(int argc, char** argv) {
    // The same program serves as test and as participant; a participant branches off here, before
    // the test framework sees the arguments.
    if (argc == 6 && std::string(argv[1]) == "--participant")
        return RunParticipant(argv[2], argv[3], static_cast<unsigned>(std::stoul(argv[4])),
                              argv[5]);
    char path[4096];
    // readlink writes no terminator, so the returned length is used. If it fails, g_self stays
    // empty, the children cannot start, and the first Await finds their output ended.
    ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length > 0) g_self.assign(path, static_cast<size_t>(length));
    // Lets a write to a child that has ended return an error to Tell instead of killing the test
    // run.
    signal(SIGPIPE, SIG_IGN);
    TestHome home;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
