/*
 * Checks the list that owns the document model's objects. Objects go in by raw pointer, are looked
 * up by id or by id and user, and are deleted when removed or when the list goes away. A
 * live-object counter shows the deletions, so it is set to zero before the first list is built.
 */
#include "conference/Ds/CDSCompostion.h"

#include <gtest/gtest.h>

#include "conference/Ds/DsModelDoubles.h"

using namespace annotationwire;
using namespace dsmodel;

TEST(DsCompostion, LookupsAndRemovalsTakeTheFirstMatchInInsertionOrder) {
    Counted::alive = 0;
    {
        CDSCompostion list;
        auto* first = new Counted(5);
        auto* second = new Counted(5);
        list.Insert(new Counted(1));
        list.Insert(first);
        // A null insert is dropped, so the count below is 3 and not 4.
        list.Insert(nullptr);
        list.Insert(second);
        EXPECT_EQ(3u, list.GetCompostorCount());
        EXPECT_EQ(first, list.FindByID(5));
        EXPECT_EQ(nullptr, list.FindByID(6));
        EXPECT_EQ(1u, list.First()->GetID());

        // An outsider with a child's id takes that child with it and is itself untouched.
        Counted outsider(5);
        list.Remove(&outsider);
        EXPECT_EQ(2u, list.GetCompostorCount());
        EXPECT_EQ(second, list.FindByID(5));
        // Four objects were made, the outsider included; removing `first` deleted one.
        EXPECT_EQ(3, Counted::alive);
        list.RemoveByID(5);
        EXPECT_EQ(nullptr, list.FindByID(5));
        list.RemoveByID(42);
        EXPECT_EQ(1u, list.GetCompostorCount());
    }
    EXPECT_EQ(0, Counted::alive) << "the list deletes what it holds";

    CDSCompostion page;
    page.Insert(new Counted(7));  // not an annotation, though its id matches
    page.Insert(AnnotationOf(bvkconf::ANT_TYPE_LINE, 7, 100));
    page.Insert(AnnotationOf(bvkconf::ANT_TYPE_LINE, 7, 200));
    // The lookup with a user passes over the plain object with id 7 and the line of user 100.
    auto* found = dynamic_cast<bvkconf::CBrenAntBase*>(page.FindByID(7, 200));
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(200u, found->GetUserID());
    EXPECT_EQ(nullptr, page.FindByID(7, 300));
    EXPECT_NE(nullptr, dynamic_cast<Counted*>(page.FindByID(7)));
    page.Clear();
    EXPECT_EQ(0u, page.GetCompostorCount());
    EXPECT_EQ(nullptr, page.First());
}
