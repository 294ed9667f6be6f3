/*
 * Checks annotation objects without the packager: the defaults of new objects, the numbering of
 * ids, the bound of multi-point shapes, the copying of points and CloneObject. Objects come from
 * CAnnotationMgr::CreateAnnotation or are built directly, and most comparisons of whole objects go
 * through Dump. Ids come from a counter shared by all annotation objects, so the tests that expect
 * certain ids reset it first. Objects made by the factory or with new are given back through
 * ReleaseObject.
 */
#include "conference/Annotation/BrenAnnotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "conference/Annotation/AnnotationMgr.h"
#include "conference/Annotation/AnnotationWire.h"

using namespace bvkconf;
using annotationwire::Dump;

namespace {
// Ids depend on how many were issued before, so the shared counter is reset ahead of each test;
// otherwise the results would change with the order in which tests run.
class AtnCounter : public testing::Test {
protected:
    void SetUp() override { CBrenAntBase::ResetAtnIDCounter(); }
};
}  // namespace

// Type 168 is absent from the table; the text object is checked through its getters below the
// loop. Colour 255 is pure red, as red is the low byte.
TEST(BrenAnnotation, NewObjectsCarryTheirKindsDefaults) {
    struct {
        unsigned type;
        const char* dump;
    } rows[] = {
        {161, "type=161 user=0 id=0 points=0: style=1 width=1 color=255"},
        {162, "type=162 user=0 id=0 points=0: style=1 width=1 color=255"},
        {163, "type=163 user=0 id=0 points=0: style=1 width=1 color=255"},
        {164, "type=164 user=0 id=0 points=0: style=1 width=1 color=255"},
        {165, "type=165 user=0 id=0 points=0: bound=0,0,0,0 width=1 color=255"},
        {166,
         "type=166 user=0 id=0 points=0: bound=0,0,0,0 width=10 color=255 hilight=255 "
         "mode=0"},
        {167, "type=167 user=0 id=0 at=0,0 color=255 bmp=0 zoom=0 label=0:none"},
        {169, "type=169 user=0 id=0 points=0: bound=0,0,0,0 width=1 color=255 polygon=0"},
        {170, "type=170 user=0 id=0 points=0: color=255 angle=0 buffer="},
    };
    for (auto& row : rows) {
        CBrenAntBase* object = CAnnotationMgr::CreateAnnotation(row.type);
        EXPECT_EQ(row.dump, Dump(object));
        EXPECT_FALSE(object->GetIsNdfAtn());
        object->ReleaseObject();
    }
    CBrenAntText text;
    EXPECT_EQ(255u, text.GetColor());
    EXPECT_EQ(0, text.GetTextlen());
    EXPECT_EQ(nullptr, text.GetText());
    EXPECT_EQ(0, text.GetFont().lfHeight);
    EXPECT_EQ(160, CBrenAntBase().GetAtnType());
}

namespace {
// Node ids as servers give them: server id, type, node sequence, and an index byte of 0.
unsigned Node(unsigned server, unsigned type, unsigned sequence) {
    // Node(7, 4, 1) is 0x07000000 | 0x00400000 | 0x00000100 = 0x07400100. The type must stay below
    // 16 and the sequence below 4,096, or they spill into the field above.
    return server << 24 | type << 20 | sequence << 8;
}
// The twelve bits, 8 to 19, where Node puts the sequence.
const unsigned kSequenceField = 0x000FFF00;
}  // namespace

TEST_F(AtnCounter, TheFirstIdsOfAProcessStartFrom300WhereTheNodeSequenceAllowsIt) {
    // 300 is 0x12C, and its bit 8 falls into the sequence field, which belongs to the node. With
    // sequence 2 that bit is dropped: 0x07400200 | 0x2C = 0x0740022C.
    struct {
        unsigned node;
        unsigned first;
    } rows[] = {
        {0, 0x2C},                    // bit 8 of 300 would be a node sequence of 1
        {Node(7, 4, 1), 0x0740012C},  // 300 | node: the sequence's bit 8 is the node's
        {Node(3, 1, 0x100), 0x0311002C},
        {Node(7, 4, 2), 0x0740022C},
    };
    // Each row expects the first number of a fresh process, so the ids issued by the row before
    // must not count.
    for (auto& row : rows) {
        CBrenAntBase::ResetAtnIDCounter();
        CBrenAntLine line;
        EXPECT_EQ(row.first, line.NewAtnObjectID(row.node)) << std::hex << row.node;
        EXPECT_EQ(row.first, line.GetAtnObjectID());
        EXPECT_EQ(row.first + 1, line.NewAtnObjectID(row.node)) << std::hex << row.node;
    }
}

// 70,000 annotations by each of four participants, each in a process of its own: three of
// one server, and one of another server with the first one's node sequence.
TEST_F(AtnCounter, IdsNeverRepeatForAParticipantNorMeetAnotherParticipants) {
    const unsigned nodes[] = {Node(7, 4, 1), Node(7, 4, 2), Node(7, 4, 3), Node(8, 4, 1)};
    // Enough ids to run past the low byte and the four type bits many times over, and so into the
    // server's byte.
    const size_t kPerNode = 70000;
    // The first number that reaches the server id: 4,096 less the 44 that numbering skips.
    const size_t kFirstToReachTheServer = 4096 - 44;
    std::map<unsigned, std::pair<size_t, size_t>> issued;  // id -> node, its index there
    for (size_t n = 0; n < 4; ++n) {
        // The reset stands for a new process: each participant counts from the start and knows
        // nothing of the ids the others issued.
        CBrenAntBase::ResetAtnIDCounter();
        CBrenAntLine line;
        for (size_t i = 0; i < kPerNode; ++i) {
            const unsigned id = line.NewAtnObjectID(nodes[n]);
            // Participants with different sequences cannot meet as long as this field stays the
            // node's own, however far the numbering has gone.
            ASSERT_EQ(nodes[n] & kSequenceField, id & kSequenceField) << std::hex << id;
            ASSERT_NE(nodes[n], id) << "an id never equals the bare node id";
            // emplace leaves an existing entry alone, so on a duplicate `added.first` still names
            // the node that issued the id first and its index there.
            auto added = issued.emplace(id, std::make_pair(n, i));
            if (added.second) continue;
            const size_t other = added.first->second.first;
            ASSERT_NE(n, other) << "node " << n << " repeated " << std::hex << id << " at " << i;
            // Only equal sequences on two servers can meet, once numbering reached the server.
            ASSERT_EQ(0u, other) << "nodes " << n << " and " << other << " met at " << std::hex
                                 << id;
            // Nodes 0 and 3 are the pair with sequence 1, on servers 7 and 8.
            ASSERT_EQ(3u, n);
            // The larger index is tested because it is enough that one of the two has counted into
            // the server's byte.
            EXPECT_GE(std::max(i, added.first->second.second), kFirstToReachTheServer);
        }
    }
}

TEST(BrenAnnotation, TheMultiPointBoundAlwaysContainsTheOrigin) {
    // The expected minimum and maximum both start from zero: points (10,10) and (20,30) give left
    // and top 0, and all-negative points give right and bottom 0.
    struct {
        std::vector<__tagPoint> points;
        tagrect bound;
    } rows[] = {
        {{{5, 7}}, {0, 0, 5, 7}},
        {{{-3, 4}, {2, -6}}, {-3, -6, 2, 4}},
        {{{10, 10}, {20, 30}}, {0, 0, 20, 30}},
        {{{-10, -10}, {-20, -30}}, {-20, -30, 0, 0}},
    };
    for (auto& row : rows) {
        CBrenAntPolyline polyline;
        polyline.SetPoints(row.points.data(), static_cast<int>(row.points.size()));
        // Starts at ones, so a side that GetBound failed to write would not pass for the expected
        // value.
        tagrect bound{1, 1, 1, 1};
        polyline.GetBound(bound);
        EXPECT_EQ(row.bound.left, bound.left);
        EXPECT_EQ(row.bound.top, bound.top);
        EXPECT_EQ(row.bound.right, bound.right);
        EXPECT_EQ(row.bound.bottom, bound.bottom);
    }
    // Without points there is nothing to compute from, and GetBound hands back the bound stored by
    // SetBound.
    CBrenAntPolygon empty;
    tagrect stored{1, 2, 3, 4};
    empty.SetBound(stored);
    tagrect bound{0, 0, 0, 0};
    empty.GetBound(bound);
    EXPECT_EQ(3, bound.right);
    EXPECT_EQ(4, bound.bottom);
}

TEST(BrenAnnotation, PointsAreCopiedAndAZeroCountLeavesNone) {
    CBrenAntPolyline polyline;
    __tagPoint points[3] = {{1, 2}, {3, 4}, {5, 6}};
    polyline.SetPoints(points, 3);
    // Changing the caller's array afterwards must not show in the shape.
    points[0].x = 99;
    EXPECT_EQ(1, polyline.GetPoints()[0].x);
    polyline.AddPoint(__tagPoint{7, 8});
    EXPECT_EQ(4, polyline.GetPointCount());
    EXPECT_EQ(8, polyline.GetPoints()[3].y);
    // The pointer passed is valid; the zero count alone drops the four points held so far.
    polyline.SetPoints(points, 0);
    EXPECT_EQ(0, polyline.GetPointCount());
    EXPECT_EQ(nullptr, polyline.GetPoints());
}

TEST(BrenAnnotation, ClonesCopyEveryFieldButTheNdfFlagAndThePageId) {
    const std::u16string label = u"张三 ab";
    auto* pointer = new CBrenAntPointer;
    // SetName takes a length in bytes while Setdatalength takes UTF-16 units: this label has 5
    // units and 10 bytes.
    pointer->SetName(reinterpret_cast<const unsigned char*>(label.data()),
                     static_cast<int>(2 * label.size()));
    pointer->Setdatalength(static_cast<int>(label.size()));
    pointer->SetBmpid(3);
    pointer->SetNeedZoom(1);
    __tagPoint at{4, 5};
    pointer->SetPoint(at);
    auto* text = new CBrenAntText;
    const std::u16string words = u"批注";
    // SetText, unlike SetName, is given the count in units, and the text length is set in a call
    // of its own.
    text->SetText(reinterpret_cast<const unsigned char*>(words.data()), 2);
    text->SetTextlen(2);
    text->SetAngle(45);
    text->SetBound(tagrect{1, 2, 3, 4});
    auto* hilight = new CBrenAntHilight;
    __tagPoint points[2] = {{1, 2}, {30, 40}};
    hilight->SetPoints(points, 2);
    hilight->SetHiLightColor(0x11223344);
    hilight->SetHiLightMode(2);
    hilight->SetLineWidth(12);
    auto* polygon = new CBrenAntPolygon;
    polygon->SetPolygonID(77);
    auto* custom = new CBrenAntCustom;
    // The zero byte in the middle shows that the buffer is copied by its length and not as a C
    // string.
    custom->SetAntBuff(reinterpret_cast<const unsigned char*>("\x01\x00\x02"), 3);
    custom->SetPoints(points, 2);
    custom->SetAngle(180);
    CBrenAntBase* sources[] = {pointer, text, hilight, polygon, custom};
    for (CBrenAntBase* source : sources) {
        source->SetUserID(0x0A000000);
        source->SetAtnObjectID(0x0A000031);
        // The flag and the page id get values other than their defaults, so the two checks on the
        // target would fail if CloneObject copied them.
        source->SetNDFAtnType(true);
        source->SetID(0x0A000031);
        // The target is created from the source's type, so CloneObject meets an object of the
        // matching kind.
        CBrenAntBase* target = CAnnotationMgr::CreateAnnotation(source->GetAtnType());
        source->CloneObject(target);
        EXPECT_EQ(Dump(source), Dump(target));
        EXPECT_FALSE(target->GetIsNdfAtn());
        EXPECT_EQ(0u, target->GetID());
        target->ReleaseObject();
        source->ReleaseObject();
    }

    CBrenAntPointer labelled, copy;
    labelled.SetName(reinterpret_cast<const unsigned char*>(u"hello"), 10);
    labelled.Setdatalength(5);
    labelled.CloneObject(&copy);
    EXPECT_EQ(5, copy.GetdataLength());
    // The literal u"hello" has its own zero unit, which makes 12 bytes to compare.
    EXPECT_EQ(0, memcmp(copy.GetName(), u"hello", 12)) << "ten bytes and two zero bytes";

    // A length set past the stored label copies what is there, no more.
    CBrenAntPointer overstated, safe;
    overstated.SetName(reinterpret_cast<const unsigned char*>(u"ab"), 4);
    overstated.Setdatalength(1000);
    overstated.CloneObject(&safe);
    // Four label bytes and two zero bytes, although a length of 1000 units would ask for 2000
    // bytes.
    EXPECT_EQ(0, memcmp(safe.GetName(), u"ab", 6));
}
