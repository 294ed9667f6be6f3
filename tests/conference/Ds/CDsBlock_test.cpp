// Page content objects and the data blocks that hold their bytes, with real pictures.
#include "conference/Ds/CDsBlock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "conference/Annotation/AnnotationWire.h"
#include "conference/Ds/CDsBlockItem.h"
#include "conference/Ds/CDsEmfObject.h"
#include "conference/Ds/CDsJpegObject.h"
#include "conference/Ds/CDsPngObject.h"
#include "conference/Ds/CDsWmfObject.h"
#include "conference/Ds/CEMMemArchive.h"
#include "support/FfmpegCli.h"

using namespace annotationwire;

namespace {
// Copies the whole archive from its start, whatever the current position. The copy matters because
// the buffer goes away with the archive.
Bytes Contents(CEMMemArchive& ar) {
    return Bytes(ar.GetBuffer(), ar.GetBuffer() + ar.GetArchiveSize());
}

// Returns the object's full encoding. The check is an EXPECT because a fatal ASSERT cannot be used
// in a function that returns a value.
Bytes Encode(CEMObject& object) {
    CEMMemArchive ar(4096);
    EXPECT_EQ(1, object.SerializeToArchive(ar));
    return Contents(ar);
}

// A 64x48 test picture in the format of `suffix`, made by ffmpeg for this process.
Bytes Picture(const std::string& suffix) {
    // The process id keeps test processes running side by side from overwriting each other's
    // picture, and the suffix tells ffmpeg which format to write.
    std::string path = ::testing::TempDir() + "dsblock_" + std::to_string(getpid()) + suffix;
    ffmpegcli::Result made = ffmpegcli::Run(
        "ffmpeg -nostdin -hide_banner -v error -y -f lavfi -i testsrc=size=64x48:rate=1 "
        "-frames:v 1 '" +
        path + "'");
    EXPECT_EQ(0, made.status) << made.output;
    std::ifstream file(path, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    unlink(path.c_str());
    return bytes;
}

// Builds by hand the encoding the objects must produce: a 12-byte header of type, zero and id,
// then the block's data type, its size and its bytes. With no bytes that makes 20. Keeping this
// apart from the real serializer lets a test notice a change in the layout.
Bytes ObjectWire(unsigned type, unsigned id, int dataType, const Bytes& bytes) {
    Bytes out = U32(type);
    out += U32(0);
    out += U32(id);
    out += I32(dataType);
    out += U32(static_cast<unsigned>(bytes.size()));
    out += bytes;
    return out;
}
}  // namespace

TEST(CDsBlock, RealPicturesRoundTripThroughTheirObjectsAndBlocks) {
    struct {
        const char* name;
        unsigned type;
        Bytes picture;
        Bytes magic;
    } rows[] = {
        {"jpeg", 5, Picture(".jpg"), {0xFF, 0xD8, 0xFF}},
        {"png", 7, Picture(".png"), {0x89, 'P', 'N', 'G'}},
    };
    CDsIDObject::ResetObjIDCounter();
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Must come before the magic comparison, which reads up to four bytes from the picture and
        // would run off an empty one if ffmpeg had failed.
        ASSERT_GT(row.picture.size(), 100u);
        ASSERT_TRUE(std::equal(row.magic.begin(), row.magic.end(), row.picture.begin()));
        std::unique_ptr<CDsIDObject> sent(CDsIDObject::CreateObject(static_cast<int>(row.type)));
        ASSERT_TRUE(sent);
        auto* dib = dynamic_cast<CDsDibObject*>(sent.get());
        // The bit setters and getters differ per class, so the cast has to agree with the row's
        // type, 5 for jpeg and 7 for png.
        int result = row.type == 5 ? static_cast<CDsJpegObject*>(dib)->SetJpegBits(
                                         row.picture.data(), row.picture.size())
                                   : static_cast<CDsPngObject*>(dib)->SetPngBits(
                                         row.picture.data(), row.picture.size());
        // The setters and getters answer 0 for success, while the serializers answer 1. Mixing up
        // the two conventions would invert a check.
        EXPECT_EQ(0, result);
        EXPECT_EQ(row.picture.size(), dib->GetDataSize());
        Bytes wire = Encode(*sent);
        EXPECT_EQ(Hex(ObjectWire(row.type, sent->GetObjID(), 0, row.picture)), Hex(wire));

        CEMMemArchive in(wire.data(), static_cast<unsigned>(wire.size()), 0);
        std::unique_ptr<CDsIDObject> received(CDsIDObject::CreateObject(in));
        ASSERT_TRUE(received);
        EXPECT_EQ(0, in.Tell()) << "the factory leaves the archive where it was";
        // The object reads its own header again, so it needs the archive at the start of the
        // encoding and not past the type field.
        EXPECT_EQ(1, received->SerializeFromArchive(in));
        EXPECT_EQ(row.type, received->GetObjType());
        EXPECT_EQ(sent->GetObjID(), received->GetObjID());
        unsigned char* out = nullptr;
        unsigned len = 0;
        auto* receivedDib = dynamic_cast<CDsDibObject*>(received.get());
        int kind = 0;
        ASSERT_NE(nullptr, receivedDib->GetDataBlock(kind));
        // The call reports this kind through its reference argument. It is separate from the data
        // type in the encoding, which is 0 here.
        EXPECT_EQ(1, kind);
        EXPECT_EQ(0, row.type == 5 ? static_cast<CDsJpegObject*>(receivedDib)->GetJpegBits(out, len)
                                   : static_cast<CDsPngObject*>(receivedDib)->GetPngBits(out, len));
        // The getter allocates a new array for the caller, who must release it with delete[]; the
        // unique_ptr does so even if the comparison fails.
        std::unique_ptr<unsigned char[]> copy(out);
        EXPECT_EQ(row.picture, Bytes(out, out + len));
    }
}

TEST(CDsBlock, ObjectIdsCountFromZeroAndDecodingTakesTheEncodedOne) {
    // The counter is shared by all objects in the process, so without this reset the ids would
    // depend on which tests ran before.
    CDsIDObject::ResetObjIDCounter();
    CDsJpegObject first;
    CDsPngObject second;
    EXPECT_EQ(0u, first.GetObjID());
    EXPECT_EQ(1u, second.GetObjID());
    Bytes wire = ObjectWire(5, 0x1234, 2, {1, 2, 3});
    CEMMemArchive in(wire.data(), static_cast<unsigned>(wire.size()), 0);
    EXPECT_EQ(1, first.SerializeFromArchive(in));
    // The decoded id replaces the 0 given at construction, so both ends of a transfer know the
    // object by the same number.
    EXPECT_EQ(0x1234u, first.GetObjID());
}

TEST(CDsBlock, TheFactoryKnowsItsTypesAndLeavesTheArchiveAlone) {
    struct {
        unsigned type;
        // Type 6 is refused here even though a WMF object encodes itself with that type.
        bool made;
    } rows[] = {{1, true}, {4, true}, {5, true}, {7, true}, {6, false}, {0, false}, {99, false}};
    for (auto& row : rows) {
        // Four unrelated bytes go first, so the object starts at offset 4. A factory that read the
        // type from the start of the archive would see 0xEE and make nothing.
        Bytes wire = U32(0xEE);
        wire += ObjectWire(row.type, 1, 0, {9});
        CEMMemArchive in(wire.data(), static_cast<unsigned>(wire.size()), 0);
        in.Seek(CEMArchive::ARCHIVE_SEEK_BEGIN, 4);
        std::unique_ptr<CDsIDObject> object(CDsIDObject::CreateObject(in));
        EXPECT_EQ(row.made, object != nullptr) << row.type;
        if (object) {
            EXPECT_EQ(row.type, object->GetObjType());
        }
        // The position is put back for refused types too, so a caller can still decide what to do
        // with the record.
        EXPECT_EQ(4, in.Tell());
    }
    // The overload that takes a bare number does not make type 1, unlike the one that reads the
    // type from an archive.
    EXPECT_EQ(nullptr, std::unique_ptr<CDsIDObject>(CDsIDObject::CreateObject(1)).get());
}

TEST(CDsBlock, EmfAndWmfRecordsHoldTheirLengthsAheadOfTheBytes) {
    unsigned char picture[] = {'E', 'M', 'F', '!'};
    unsigned char second[] = {'2', 'N', 'D'};
    CDsEmfObject emf;
    EXPECT_EQ(0, emf.SetEmfBits(picture, sizeof(picture), nullptr, 0));
    // The record opens with two lengths, the second being 0 when there is no second picture. With
    // the 4 picture bytes it takes 12, and the whole encoding 32.
    Bytes record = U32(4);
    record += U32(0);
    record += Bytes{'E', 'M', 'F', '!'};
    EXPECT_EQ(Hex(ObjectWire(1, emf.GetObjID(), 0, record)), Hex(Encode(emf)));

    CDsEmfObject withSecond;
    withSecond.SetEmfBits(picture, sizeof(picture), second, sizeof(second));
    Bytes record2 = U32(4);
    record2 += U32(3);
    record2 += Bytes{'2', 'N', 'D'};
    Bytes wire = Encode(withSecond);
    EXPECT_EQ(Hex(ObjectWire(1, withSecond.GetObjID(), 0, record2)), Hex(wire));
    CEMMemArchive in(wire.data(), static_cast<unsigned>(wire.size()), 0);
    CDsEmfObject received;
    EXPECT_EQ(1, received.SerializeFromArchive(in));
    // Encoding the received object again compares its id, lengths and bytes in a single step.
    EXPECT_EQ(Hex(wire), Hex(Encode(received)));

    CDsWmfObject wmf(picture, sizeof(picture));
    // A WMF record has one length, so 4 bytes of picture make a record of 8.
    Bytes wmfRecord = U32(4);
    wmfRecord += Bytes{'E', 'M', 'F', '!'};
    EXPECT_EQ(Hex(ObjectWire(6, wmf.GetObjID(), 0, wmfRecord)), Hex(Encode(wmf)));
    CDsWmfObject empty;
    // A null pointer is refused whatever the length says, and no block is created.
    EXPECT_EQ(1, empty.SetWmfBits(nullptr, 4));
    EXPECT_EQ(12u, Encode(empty).size()) << "no block, only the header";
    wmf.Release();
    // Releasing drops the block, so the encoding shrinks from 28 bytes to the 12 of type, zero and
    // id.
    EXPECT_EQ(12u, Encode(wmf).size());
}

TEST(CDsBlock, SettingNothingKeepsTheOldPictureAndAnEmptyEncodingHoldsNone) {
    unsigned char bytes[] = {1, 2, 3};
    CDsJpegObject jpeg;
    unsigned char* out = nullptr;
    unsigned len = 0;
    // With no picture set the getter answers 1.
    EXPECT_EQ(1, jpeg.GetJpegBits(out, len));
    EXPECT_EQ(0, jpeg.SetJpegBits(bytes, 3));
    // Zero length and a null pointer are both refused before the old picture is touched, which is
    // why the size is still 3 afterwards.
    EXPECT_EQ(1, jpeg.SetJpegBits(bytes, 0));
    EXPECT_EQ(1, jpeg.SetJpegBits(nullptr, 3));
    EXPECT_EQ(3u, jpeg.GetDataSize());

    for (unsigned type : {4u, 5u, 7u, 1u}) {
        Bytes wire = ObjectWire(type, 3, 0, {});
        CEMMemArchive in(wire.data(), static_cast<unsigned>(wire.size()), 0);
        std::unique_ptr<CDsIDObject> object(CDsIDObject::CreateObject(in));
        ASSERT_TRUE(object);
        // The factory needs just the type, so the object is made; its decoding then fails because
        // a block of size 0 counts as no block, and none is left attached.
        EXPECT_EQ(0, object->SerializeFromArchive(in)) << type;
        int kind = 0;
        EXPECT_EQ(nullptr, object->GetDataBlock(kind));
    }
}

// Retrieved page data comes from another participant: a block's size is believed only as far
// as the bytes behind it.
TEST(CDsBlock, ASizeBeyondTheBytesPresentIsRefused) {
    struct {
        const char* name;
        unsigned size;
        size_t present;
    } rows[] = {
        {"one byte short", 100, 99},
        {"four gigabytes", 0xFFFFFFFF, 8},
        {"nothing behind", 1, 0},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A bare block is encoded as data type, size and bytes, without the object header.
        Bytes wire = I32(2);
        wire += U32(row.size);
        wire += Bytes(row.present, 0x5A);
        CEMMemArchive in(wire.data(), static_cast<unsigned>(wire.size()), 0);
        CDsBlock block;
        EXPECT_EQ(0, block.SerializeFromArchive(in));
        // A refused read leaves the block empty, with no memory held and no size claimed.
        EXPECT_TRUE(block.IsNull());
        EXPECT_EQ(0u, block.GetSize());

        Bytes object = ObjectWire(5, 1, 2, {});
        // Cuts off the zero size at the end of the 20 bytes, so that the row's false size can take
        // its place.
        object.resize(16);
        object += U32(row.size);
        object += Bytes(row.present, 0x5A);
        CEMMemArchive objectIn(object.data(), static_cast<unsigned>(object.size()), 0);
        CDsJpegObject jpeg;
        EXPECT_EQ(0, jpeg.SerializeFromArchive(objectIn));
        EXPECT_EQ(0u, jpeg.GetDataSize());
    }
    Bytes items = U32(1);
    items += I32(0);
    items += U32(0);
    // Each item record takes three integers, or 12 bytes, so this count would need 3 GiB of
    // records where none follow.
    items += I32(0x10000000);
    CEMMemArchive in(items.data(), static_cast<unsigned>(items.size()), 0);
    CDsBlock block;
    EXPECT_EQ(0, block.SerializeInfoFromArchive(in)) << "an item count beyond the records";
    EXPECT_EQ(0u, block.GetItemCount());
}

TEST(CDsBlock, WritesAndReadsStayWithinTheCapacity) {
    // Capacity 0 means no storage at all, and writes to such a block return 0.
    CDsBlock none(0);
    unsigned char src[20] = {1, 2, 3};
    EXPECT_TRUE(none.IsNull());
    EXPECT_EQ(0u, none.Write(0, src, 3));

    CDsBlock block(25);
    EXPECT_FALSE(block.IsNull());
    // 20 bytes at offset 10 would end at 30, past the capacity of 25. The 1 marks the refusal and
    // is not a byte count, as the size staying 0 shows.
    EXPECT_EQ(1u, block.Write(10, src, 20)) << "refused";
    EXPECT_EQ(0u, block.GetSize());
    // This write ends exactly at 25 and fits. The size becomes the 20 bytes written, not the end
    // offset.
    EXPECT_EQ(20u, block.Write(5, src, 20));
    EXPECT_EQ(20u, block.GetSize());
    unsigned char dst[3] = {0};
    EXPECT_EQ(3u, block.Read(5, dst, 3));
    EXPECT_EQ(3, dst[2]);
    // Reads are cut off at the capacity, not at the size: offset 24 lies beyond size 20, yet one
    // byte remains before 25.
    EXPECT_EQ(1u, block.Read(24, dst, 2));
    EXPECT_EQ(0u, block.Write(0, src, 0));

    // With an argument these methods set a flag, without one they read it. Marking a block as sent
    // also marks it as cached on disk, and setting the flag to 0 clears both.
    block.SendSuccess(1);
    EXPECT_EQ(CDsBlock::STATUS_SEND_SUCCESS, block.SendSuccess());
    EXPECT_EQ(CDsBlock::STATUS_CACHED_DISK, block.CachedDisk());
    block.SendSuccess(0);
    EXPECT_EQ(0u, block.SendSuccess());
    EXPECT_EQ(0u, block.CachedDisk());
    block.CachedDisk(1);
    block.ResetStatus();
    EXPECT_EQ(0u, block.CachedDisk());
    EXPECT_EQ(0u, block.Release());
    EXPECT_TRUE(block.IsNull());
    // Test IsNull before using the bytes, since a size of 20 does not mean they are still there.
    EXPECT_EQ(20u, block.GetSize()) << "the size outlives the bytes";
}

TEST(CDsBlock, ItemsAreFoundByIdAndByContentWithinTheBytes) {
    CDsBlock block(16);
    const unsigned char bytes[16] = {'h', 'e', 'a', 'd', 'p', 'a', 'y', 'l', 'o', 'a', 'd'};
    block.Write(0, bytes, 16);
    EXPECT_EQ(1u, block.GetNewBlockItemID());
    // The arguments after the block are item id, size and offset. Item 1 covers "head" and item 2
    // covers "payload".
    block.PushItem(new CDsBlockItem(block, 1, 4, 0));
    block.PushItem(new CDsBlockItem(block, 2, 7, 4));
    block.PushItem(new CDsBlockItem(block, 3, 30, 4));  // reaches past the bytes
    EXPECT_EQ(7, block.GetItemByID(2)->BlockItemSize());
    EXPECT_EQ(&block, &block.GetItemByID(2)->DsBlock());
    EXPECT_EQ(nullptr, block.GetItemByID(9));
    CDsBlockItem* found = nullptr;
    // Compares content, not ids. Item 3 also starts at offset 4 but claims 30 bytes, ending at 34
    // in a block of 16, so it must be passed over without reading that far.
    EXPECT_EQ(1,
              block.CheckItemExist(reinterpret_cast<const unsigned char*>("payload"), 7, found, 0));
    EXPECT_EQ(2, found->BlockItemID());
    // The last argument is an offset inside the item: "load" starts at index 3 of "payload".
    EXPECT_EQ(1, block.CheckItemExist(reinterpret_cast<const unsigned char*>("load"), 4, found, 3));
    EXPECT_EQ(0,
              block.CheckItemExist(reinterpret_cast<const unsigned char*>("nothing"), 7, found, 0));

    block.DsBlockID(0x77);
    block.BlockDataType(2);
    CEMMemArchive info(4096);
    EXPECT_EQ(1, block.SerializeInfoToArchive(info));
    Bytes expected = U32(0x77);
    expected += I32(2);
    expected += U32(16);
    expected += I32(3);
    // Each item goes out as id, size and offset, in the order pushed. With the 16 bytes of block
    // fields the description comes to 52 bytes.
    for (int item : {1, 4, 0, 2, 7, 4, 3, 30, 4}) expected += I32(item);
    EXPECT_EQ(Hex(expected), Hex(Contents(info)));
    CEMMemArchive in(info.GetBuffer(), info.GetArchiveSize(), 0);
    CDsBlock copy;
    EXPECT_EQ(1, copy.SerializeInfoFromArchive(in));
    EXPECT_EQ(3u, copy.GetItemCount());
    // The description carries no block bytes, so item 3 is restored as it was written, although it
    // reaches past the end.
    EXPECT_EQ(4, copy.GetItemByID(3)->BlockItemOffset());
    EXPECT_EQ(0x77u, copy.DsBlockID());
}
