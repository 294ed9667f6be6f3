// The conference list as the manager's sink gets it from the site's reply, and what the last
// list spares a join.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "support/ConfManagerDoubles.h"
#include "support/TestConfSite.h"

namespace {

using confmanagertest::FakeConfClientComponent;
using confmanagertest::RecordingManagerSink;
using confmanagertest::TestManager;

// The closing pair as the recording sink prints it: a call without a conference, its null texts
// shown as "(null)".
const char kClosingEx[] = "ItemEx 0 0 (null) -1";
const char kClosing[] = "Item 0 (null) (null) (null) (null) 0 0 [(null)] [(null)] 0 0 0";

// Only the id and the status vary. The start and the duration of 90 minutes are fixed so that
// expected times can be worked out by hand.
std::string Conference(const std::string& aId, const std::string& aStatus) {
    return "<conference><id>" + aId + "</id><name>M" + aId +
           "</name><confPassword>p</confPassword>"
           "<hostName>h</hostName><startTime>2017-01-01T08:05:09</startTime><status>" +
           aStatus +
           "</status><serviceType>29</serviceType><confType>302</confType><duration>90</duration>"
           "</conference>";
}

class ManagerList : public testing::Test {
protected:
    ManagerList() : manager(new TestManager) {
        // Expected times are local times, so the zone is pinned to UTC and the result does not
        // depend on the machine. tzset makes the C library take up the changed variable.
        setenv("TZ", "UTC0", 1);
        tzset();
        EXPECT_TRUE(site.Started());
        manager->client = &component;
        manager->SetSink(&sink);
        EXPECT_EQ(0, manager->SetSite(site.Url().c_str(), false));
        EXPECT_EQ(0, manager->Login("ann", "pa ss&word"));
    }
    // The manager goes before the zone changes, so that no reply is still being turned into local
    // times while the environment is modified.
    ~ManagerList() override {
        if (manager) confmanagertest::LetRepliesSettle(*manager);
        manager.reset();
        unsetenv("TZ");
        tzset();
    }
    // Asks for the list and waits for its closing pair.
    std::vector<std::string> List(const TestConfSite::Answer& aAnswer, size_t aLines) {
        // Earlier lines are dropped so that the count covers this list alone. aLines must be the
        // full number, two for each conference and two for each closing pair; a smaller one would
        // return before the list has ended.
        sink.Clear();
        site.SetNext("getConfList", aAnswer);
        manager->GetConfList();
        EXPECT_TRUE(sink.WaitFor(aLines));
        return sink.Texts();
    }

    TestConfSite site;
    RecordingManagerSink sink;
    FakeConfClientComponent component;
    std::unique_ptr<TestManager> manager;
};

TEST_F(ManagerList, EachConferenceComesOnceAsExThenPlainAndAConferenceInBothListsWithThePublic) {
    // Eight lines are three conferences and one closing pair. Conference 1000 is in both lists and
    // comes only with the public ones, which leaves one own conference (count 1) and two public
    // ones (count 2). The end is 09:07:30 plus 60 minutes, 10:07:30.
    std::vector<std::string> lines =
        List(TestConfSite::Body(TestConfSite::ConferenceListXml(2, 2)), 8);
    EXPECT_EQ((std::vector<std::string>{
                  "ItemEx 0 1 1001 -1",
                  "Item 0 1001 Meeting 1001 pw1001 host 302 60 [2024-03-05 09:07:30] "
                  "[2024-03-05 10:07:30] 29 -1 2",
                  "ItemEx 0 2 1000 -1",
                  "Item 0 1000 Meeting 1000 pw1000 host 302 60 [2024-03-05 09:07:30] "
                  "[2024-03-05 10:07:30] 29 -1 2",
                  "ItemEx 0 2 5001 -1",
                  "Item 0 5001 Meeting 5001 pw5001 host 302 60 [2024-03-05 09:07:30] "
                  "[2024-03-05 10:07:30] 29 -1 2",
                  kClosingEx,
                  kClosing,
              }),
              lines);
}

TEST_F(ManagerList, ListTimesArePaddedLocalTimesAndTheEndIsTheStartPlusTheDuration) {
    // In this notation "CST-8" lies eight hours ahead of UTC. The start 08:05:09 becomes 16:05:09,
    // and 90 minutes later it is 17:35:09.
    setenv("TZ", "CST-8", 1);
    tzset();
    std::vector<std::string> lines =
        List(TestConfSite::Body("<r><return>0</return><publicConfs>" + Conference("9", "0") +
                                "</publicConfs></r>"),
             6);
    // The empty own list says so first.
    ASSERT_EQ(6u, lines.size());
    EXPECT_EQ(kClosing, lines[1]);
    EXPECT_EQ("Item 0 9 M9 p h 302 90 [2017-01-01 16:05:09] [2017-01-01 17:35:09] 29 -1 1",
              lines[3]);
    EXPECT_EQ(kClosing, lines[5]);
}

TEST_F(ManagerList, EmptyListsGiveThreeClosingPairsOrFiveOnFailure) {
    const struct {
        const char* name;
        TestConfSite::Answer answer;
        size_t pairs;
    } cases[] = {
        {"empty", TestConfSite::Body("<r><return>0</return><myConfs/><publicConfs/></r>"), 3},
        {"refused", TestConfSite::Return(104), 5},
    };
    for (const auto& c : cases) {
        // Waits for 6 lines in the empty case and 10 in the refused one. That alone would miss a
        // surplus pair arriving later, hence the second list.
        List(c.answer, c.pairs * 2);
        // A second list, answered after the first on the same worker, fences its end.
        site.SetNext("getConfList",
                     TestConfSite::Body("<r><return>0</return><myConfs>" +
                                        Conference("fence", "0") + "</myConfs></r>"));
        manager->GetConfList();
        // The fence's own four lines: its conference, then its empty public list.
        ASSERT_TRUE(sink.WaitFor(c.pairs * 2 + 4)) << c.name;
        std::vector<std::string> lines = sink.Texts();
        // The exact total, 10 or 14, together with the fence's first line at index 6 or 10, shows
        // that the first list gave neither more nor fewer pairs than expected.
        ASSERT_EQ(c.pairs * 2 + 4, lines.size()) << c.name;
        EXPECT_EQ("ItemEx 0 1 fence -1", lines[c.pairs * 2]) << c.name;
        lines.resize(c.pairs * 2);
        // Lines are checked in twos, the Ex call before the plain one. The number right after
        // "ItemEx" is left open, because the pattern starts behind it.
        for (size_t i = 0; i < lines.size(); i += 2) {
            EXPECT_EQ(0u, lines[i].find("ItemEx ")) << c.name;
            EXPECT_NE(std::string::npos, lines[i].find(" 0 (null) -1")) << c.name;
            EXPECT_EQ(0u, lines[i + 1].find("Item ")) << c.name;
        }
    }
}

TEST_F(ManagerList, AListedConferenceIsJoinedWithoutAnInformationRequestByItsLatestRecord) {
    // The same id twice in one list: the later record replaces the earlier one.
    List(TestConfSite::Body("<r><return>0</return><publicConfs>" + Conference("31", "0") +
                            Conference("31", "1") + "</publicConfs></r>"),
         6);
    // Six lines above mean one pair for the empty own list, a single pair for id 31 and the
    // closing pair, so the duplicate was already merged. The surviving record has status 1, a
    // running conference, which is why joinConf is expected and startConf is not.
    size_t lookups = site.RequestsTo("getConfInfo");
    EXPECT_EQ(0, manager->JoinConf("31", "", "Nick"));
    EXPECT_EQ(lookups, site.RequestsTo("getConfInfo"));
    EXPECT_EQ(1u, site.RequestsTo("joinConf"));
    EXPECT_EQ(0u, site.RequestsTo("startConf"));
    EXPECT_EQ(1u, component.Count());
}

TEST_F(ManagerList, ThousandsOfConferencesComeOneCallEach) {
    // The total is 6004 lines: two for the empty own list, 6000 for the conferences and two to
    // close. The first conference is at index 2 and the last at 2 + 2 * 2999 = 6000. The ids are
    // 1000 and then 5001 to 7999, which makes 3000.
    const size_t count = 3000;
    std::vector<std::string> lines =
        List(TestConfSite::Body(TestConfSite::ConferenceListXml(0, count)), count * 2 + 4);
    ASSERT_EQ(count * 2 + 4, lines.size());
    EXPECT_EQ("ItemEx 0 3000 1000 -1", lines[2]);
    EXPECT_EQ("ItemEx 0 3000 7999 -1", lines[count * 2]);
    EXPECT_EQ(kClosing, lines.back());
}

}  // namespace
