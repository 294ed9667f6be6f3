/*
 * Checks the roster store: how changes find their record, how the host and H.323 questions are
 * answered, and the exact XML text made from the users. Node and Record build identifiers and
 * entries that differ only in what a test varies. Names reads the store back through GetRosterInfo
 * as a short string, so the state after each change can be compared at a glance. The last test
 * repeats a few of these calls through the component wrapper.
 */
#include "conference/ConfData/CConfData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "conference/ConfData/IConfDataComponent.h"
#include "h/SDKInterfaces/tagComponetNode.h"

namespace {

// The first two parts of the identifier are fixed, so aSeq alone tells nodes apart. Index and
// address vary without making a different node for the store.
CBrenSID Node(unsigned aSeq, unsigned aIndex = 0, long long aVirtualIP = 0) {
    return CBrenSID(CBrenSID::IType(2), 5, aSeq, aIndex, aVirtualIP);
}

// The UTF-16 bytes, in the machine's order, of a text of code units.
CRtString Utf16(const std::u16string& aText) {
    // Each code unit is two bytes, hence the factor 2; the explicit length keeps the zero bytes
    // that ASCII letters bring along.
    return CRtString(std::string(reinterpret_cast<const char*>(aText.data()), aText.size() * 2));
}

// The default role appears as "attendee" in the XML, while 0x80000000 appears as "host".
CBrenRosterInfo Record(const CBrenSID& aId, const std::u16string& aName,
                       unsigned aRole = 0x10000000u) {
    // Records made here share the user identifier (7, 1), so the store cannot be telling them
    // apart by it.
    return CBrenRosterInfo(aId, CCmUserID(7, 1), Utf16(aName), aRole, 0, "");
}

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n";

// The spaces and line ends are part of the expected result, because the documents are compared as
// whole strings.
std::string User(const std::string& aId, const std::string& aName, const std::string& aRole) {
    return "    <user>\n        <id>" + aId + "</id>\n        <name>" + aName +
           "</name>\n        <role>" + aRole + "</role>\n    </user>\n";
}

class ConfDataTest : public ::testing::Test {
protected:
    // Asks for sequence numbers 1 to 7 and joins the first byte of each name found. On a
    // little-endian machine that byte is the letter itself, so "CB" means node 1 is named C and
    // node 2 is named B.
    std::string Names() {
        std::string names;
        for (unsigned seq = 1; seq < 8; ++seq) {
            // Made anew on each turn, so a node that is not found leaves an empty name and not the
            // one from the turn before.
            CBrenRosterInfo out;
            store.GetRosterInfo(Node(seq).GetBuffer(), out);
            if (!out.GetImUserName().empty()) names += out.GetImUserName()[0];
        }
        return names;
    }
    CConfData store;
};

TEST_F(ConfDataTest, ChangesAreMatchedByNodeIdentifierWhateverIndexOrVirtualAddress) {
    struct Step {
        const char* what;
        CBrenSID id;
        std::u16string name;
        UpdateRosterInfoType type;
        const char* namesAfter;  // the first letter of each name, in identifier order
    };
    // The steps build on each other, so their order matters. Adding X over node 1 leaves "AB",
    // since an add never replaces a known node; the change to C gives "CB". A change or removal of
    // an unknown node and the kind 7 alter nothing.
    const Step steps[] = {
        {"add A", Node(1, 1), u"A", UPDATE_ROSTER_ADD, "A"},
        {"add B", Node(2, 1), u"B", UPDATE_ROSTER_ADD, "AB"},
        {"add over A by index", Node(1, 9), u"X", UPDATE_ROSTER_ADD, "AB"},
        {"add over A by address", Node(1, 1, 77), u"X", UPDATE_ROSTER_ADD, "AB"},
        {"update A by index", Node(1, 3), u"C", UPDATE_ROSTER_CHANGE, "CB"},
        {"update unknown adds nothing", Node(3), u"D", UPDATE_ROSTER_CHANGE, "CB"},
        {"remove absent", Node(4), u"", UPDATE_ROSTER_REMOVE, "CB"},
        {"kind outside the table", Node(5), u"E", UpdateRosterInfoType(7), "CB"},
        {"remove B by index", Node(2, 200), u"", UPDATE_ROSTER_REMOVE, "C"},
        {"remove A", Node(1), u"", UPDATE_ROSTER_REMOVE, ""},
    };
    for (const Step& step : steps) {
        store.UpdateCBrenRosterInfo(Record(step.id, step.name), step.type);
        EXPECT_EQ(step.namesAfter, Names()) << step.what;
    }
    // With the last user removed, the document shrinks to a single empty element.
    EXPECT_EQ(std::string(kDeclaration) + "<userInfo />\n", store.GetUserInfoXml());
}

TEST_F(ConfDataTest, UpdateReplacesTheIdentifierAndCopiesAreHandedOut) {
    store.UpdateCBrenRosterInfo(Record(Node(1, 1), u"A"), UPDATE_ROSTER_ADD);
    store.UpdateCBrenRosterInfo(Record(Node(1, 4), u"B"), UPDATE_ROSTER_CHANGE);
    CBrenRosterInfo out;
    store.GetRosterInfo(Node(1, 0).GetBuffer(), out);
    // The lookup used index 0 and still found the record, whose identifier now carries index 4
    // from the change.
    EXPECT_EQ(Node(1, 4).GetBuffer(), out.GetUserId().GetBuffer());
    // Edits only the copy handed out; the second lookup must still give B.
    out.SetImUserName("changed");
    CBrenRosterInfo again;
    store.GetRosterInfo(Node(1).GetBuffer(), again);
    EXPECT_EQ(Utf16(u"B"), again.GetImUserName());
}

TEST_F(ConfDataTest, HostIsTheFirstHostAndH323FollowsItsRoleBit) {
    // Filled beforehand to show that a failed host lookup leaves the caller's record as it was.
    CBrenRosterInfo out = Record(Node(9), u"untouched");
    EXPECT_FALSE(store.GetHostInfo(out));
    EXPECT_EQ(Utf16(u"untouched"), out.GetImUserName());
    EXPECT_FALSE(store.HaveH323());

    store.UpdateCBrenRosterInfo(Record(Node(1), u"P"), UPDATE_ROSTER_ADD);
    store.UpdateCBrenRosterInfo(Record(Node(2), u"H1", 0x80000000u), UPDATE_ROSTER_ADD);
    // 0x90000000 is 0x80000000 and 0x10000000 together, so this user is a host as well, yet H1
    // comes first and must win.
    store.UpdateCBrenRosterInfo(Record(Node(3), u"H2", 0x90000000u), UPDATE_ROSTER_ADD);
    EXPECT_FALSE(store.HaveH323());
    ASSERT_TRUE(store.GetHostInfo(out));
    EXPECT_EQ(Utf16(u"H1"), out.GetImUserName());

    // 0x10000004 adds the bit 4 to the ordinary role. That bit alone turns the answer to true; the
    // three users before it did not have it.
    store.UpdateCBrenRosterInfo(Record(Node(4), u"T", 0x10000004u), UPDATE_ROSTER_ADD);
    EXPECT_TRUE(store.HaveH323());
    store.ClearAllRosterInfo();
    EXPECT_FALSE(store.HaveH323());
    EXPECT_FALSE(store.GetHostInfo(out));
}

TEST(ConfDataXml, UserInfoDocumentsMatchTheirTexts) {
    // 255 bytes of three-byte characters hold 85 of them; the 86th would need 258.
    std::u16string longName(86, u'\u4E2D');
    std::string cutName;
    for (int i = 0; i < 85; ++i) cutName += "\xE4\xB8\xAD";
    // 254 ASCII bytes and a two-byte character: only the ASCII part fits.
    std::u16string edgeName = std::u16string(254, u'a') + u"\u00E9";
    struct Case {
        const char* what;
        std::vector<CBrenRosterInfo> records;
        std::string body;
    };
    // Names go in as UTF-16 and are expected as UTF-8, so the four-character name becomes 12
    // bytes. The identifier 0x80000001 is 2147483649; printed as a signed 32-bit number it is
    // 2147483649 - 4294967296 = -2147483647.
    const Case cases[] = {
        {"empty store", {}, "<userInfo />\n"},
        {"host with a four-character name",
         {Record(Node(1, 2), u"\u5F20\u4E09\u674E\u56DB", 0x80000000u)},
         "<userInfo>\n" +
             User(std::to_string(Node(1, 2).GetBuffer()),
                  "\xE5\xBC\xA0\xE4\xB8\x89\xE6\x9D\x8E\xE5\x9B\x9B", "host") +
             "</userInfo>\n"},
        {"identifier above 2^31 prints negative",
         {Record(CBrenSID(0x80000001u), u"a", 0x10000000u)},
         "<userInfo>\n" + User("-2147483647", "a", "attendee") + "</userInfo>\n"},
        {"name cut on a whole character",
         {Record(Node(1), longName), Record(Node(2), edgeName)},
         "<userInfo>\n" + User(std::to_string(Node(1).GetBuffer()), cutName, "attendee") +
             User(std::to_string(Node(2).GetBuffer()), std::string(254, 'a'), "attendee") +
             "</userInfo>\n"},
        {"markup in a name is escaped",
         {Record(Node(3), u"a<b&c")},
         "<userInfo>\n" + User(std::to_string(Node(3).GetBuffer()), "a&lt;b&amp;c", "attendee") +
             "</userInfo>\n"},
    };
    for (const Case& c : cases) {
        // A fresh store for each case, so the expected text depends on that case's records only.
        CConfData store;
        for (const CBrenRosterInfo& record : c.records)
            store.UpdateCBrenRosterInfo(record, UPDATE_ROSTER_ADD);
        EXPECT_EQ(kDeclaration + c.body, store.GetUserInfoXml()) << c.what;
    }
}

TEST(ConfDataComponent, WrapperForwardsToItsStoreAndReportsItsType) {
    IConfDataComponent* component = nullptr;
    // The macro takes the variable by reference and compares after the call, so the new pointer is
    // compared with the returned one, not the null from the line above.
    ASSERT_EQ(component, IConfDataComponent::CreateInstance(&component));
    ASSERT_NE(nullptr, component);
    EXPECT_EQ(COMPONENT_TYPE_CONFDATA, static_cast<IComponentBase*>(component)->GetComponentType());
    // The same object seen through the store's interface. It must not be used after
    // DestoryInstance below, which clears only the component variable.
    IConfData* data = component;
    data->UpdateCBrenRosterInfo(Record(Node(1), u"H", 0x80000000u), UPDATE_ROSTER_ADD);
    CBrenRosterInfo out;
    EXPECT_TRUE(data->GetHostInfo(out));
    EXPECT_NE(nullptr, std::strstr(data->GetUserInfoXml(), "<role>host</role>"));
    IConfDataComponent::DestoryInstance(&component);
    EXPECT_EQ(nullptr, component);
    // A second call on the pointer that is now null is accepted; it returns the variable's
    // address, and the null is read through that.
    EXPECT_EQ(nullptr, *IConfDataComponent::DestoryInstance(&component));
}

}  // namespace
