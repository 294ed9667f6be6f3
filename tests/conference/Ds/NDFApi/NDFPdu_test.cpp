/*
 * Checks the NDF PDUs, and the annotation embeds some of them carry, byte for byte. Helpers
 * assemble the expected wire bytes by hand, and Cases pairs each layout with a factory for an
 * empty object and, where there is one, a factory for a filled one; the main test runs encoding
 * and decoding over that table. Later tests claim lengths larger than the data, and nest embeds in
 * a PDU whose data is then read as a second archive. Whoever decodes an embed has to release the
 * annotation it yields.
 */
#include "conference/Ds/NDFApi/NDFPdu.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

#include "conference/Annotation/AnnotationWire.h"
#include "conference/Annotation/BrenAnnotation.h"
#include "conference/Ds/NDFApi/NDFArchive.h"
#include "conference/Ds/NDFApi/NDFObject.h"

using namespace annotationwire;

namespace {
// A failed encode is reported here but does not stop the test, so the caller still gets whatever
// bytes were written and its own comparison shows the difference.
Bytes Encode(CNDFPduBase& pdu) {
    CNDFMemArchive ar;
    EXPECT_EQ(1, pdu.SerializeToArchive(ar));
    return Bytes(ar.GetBuffer(), ar.GetBuffer() + ar.GetArchiveSize());
}

// The bytes are taken by value because the archive works on a writable buffer. That copy is gone
// when the call returns, so data the tests read from the PDU afterwards has to be held by the PDU
// itself.
int DecodeInto(CNDFPduBase& pdu, Bytes wire) {
    CNDFMemArchive ar(wire.data(), static_cast<unsigned>(wire.size()), 0);
    return pdu.SerializeFromArchive(ar);
}

// Three bytes open every PDU in these tests: the version, then the type in 16 bits with the low
// byte first. Type 150 gives 01 96 00.
Bytes Header(unsigned type) {
    Bytes out = U8(1);
    out += U16(type);
    return out;
}

// A null pointer prints as "none" and not as an empty string, so that missing data and data of
// length 0 compare as different.
std::string Data(unsigned char* data, unsigned length) {
    return data ? Hex(Bytes(data, data + length)) : "none";
}

// Every field a PDU class exposes.
std::string Fields(CNDFPduBase& pdu) {
    // The text is made for comparing two objects of one class. The casts to int keep byte-sized
    // fields from being printed as characters. A PDU that matches none of the casts below shows
    // its type and version alone, so for such a class the byte comparison in the round trip test
    // carries the weight.
    std::ostringstream out;
    out << "type=" << pdu.GetPduType() << " version=" << int(pdu.GetVersion());
    if (auto* p = dynamic_cast<CNDFPduAnnotation*>(&pdu)) {
        out << " doc=" << p->GetDocID() << " page=" << p->GetPageNo()
            << " kind=" << int(p->GetAnnotationType()) << " user=" << p->GetUserID()
            << " object=" << p->GetObjectID() << " point=" << int(p->GetIsPoint())
            << " data=" << p->GetAnnoDataLength() << ":"
            << Data(p->GetAnnoData(), p->GetAnnoDataLength());
    } else if (auto* p = dynamic_cast<CNDFPduTypeDocument*>(&pdu)) {
        out << " doc=" << p->GetDocID() << " doctype=" << int(p->GetDocType());
    } else if (auto* p = dynamic_cast<CNDFPduCmd*>(&pdu)) {
        out << " cmd=" << p->GetCmd();
    } else if (auto* p = dynamic_cast<CNDFPduCmdAnnotationFlag*>(&pdu)) {
        out << " flag=" << p->GetAnnotationFlag();
    } else if (auto* p = dynamic_cast<CNDFPduDocPage*>(&pdu)) {
        out << " doc=" << p->GetDocID() << " page=" << p->GetPageNo();
        // These four checks stand side by side inside the page branch, since each class adds its
        // own data to the document and page already printed.
        if (auto* q = dynamic_cast<CNDFPduNewPage*>(&pdu))
            out << " data=" << Data(q->GetPageData(), q->GetPageDataLength());
        if (auto* q = dynamic_cast<CNDFPduPageChange*>(&pdu))
            out << " data=" << Data(q->GetCmdData(), q->GetCmdDataLength());
        if (auto* q = dynamic_cast<CNDFPduCurrentPageInfo*>(&pdu))
            out << " value=" << q->GetValue()
                << " data=" << Data(q->GetCmdData(), q->GetCmdDataLength());
        if (auto* q = dynamic_cast<CNDFPduPageAnnotations*>(&pdu))
            out << " data=" << Data(q->GetPageAnnotationsData(), q->GetPageAnnotationsLength());
    }
    return out.str();
}

// The caller owns the returned object. User, object and point stay at their defaults unless the
// caller sets them.
CNDFPduAnnotation* Annotation(unsigned doc, unsigned short page, unsigned char kind) {
    auto* pdu = new CNDFPduAnnotation;
    pdu->SetDocID(doc);
    pdu->SetPageNo(page);
    pdu->SetAnnotationType(kind);
    return pdu;
}

// The annotation string of a line with two points at the origin: the 16 zero bytes are two points
// of 8 bytes each. It has to agree with the line built in
// ALineEmbedHoldsItsTrueSizeAndDecodesItsAnnotation, where its length is checked as 36. The 161 is
// the same value as the 0xA1 that EmbedRecord writes as annotation type.
Bytes LineString() {
    Bytes out = Head(161, 7, 0x1012C);
    out += Bytes(16, 0);
    out += U8(1);
    out += I32(1);
    out += Rgb(255);
    return out;
}

Bytes EmbedRecord(unsigned user, unsigned id, const Bytes& string) {
    Bytes out = U8(74);
    // The size counts the whole record, its own field included: 1 for the type, 4 for the size, 4
    // for the id, 4 for the user, 1 for the annotation type and 2 for the string length make 16.
    // With the line string of 36 bytes that is 52, or 34 00 00 00.
    out += U32(static_cast<unsigned>(16 + string.size()));
    // The id goes out before the user, the reverse of this function's parameters and of the order
    // in a PDU of kind 2.
    out += U32(id);
    out += U32(user);
    out += U8(0xA1);
    out += U16(static_cast<unsigned>(string.size()));
    out += string;
    return out;
}

struct Case {
    const char* name;
    std::function<CNDFPduBase*()> empty;  // a default object of the class
    std::function<CNDFPduBase*()> built;  // as a sender builds it; null: only decoded
    // Must hold at least the three header bytes, because the round trip test takes the expected
    // type from bytes 1 and 2.
    Bytes wire;
};

std::vector<Case> Cases() {
    Bytes data{0xCA, 0xFE, 0x00, 0x01};
    std::vector<Case> cases;
    cases.push_back({"100 new document (the writer)", [] { return new CNDFPduNewDoc; },
                     [] {
                         // The 5 given to the constructor shows up nowhere in the expected bytes:
                         // after the header come ten zeros, in fields of 4, 2 and 4 bytes.
                         auto* pdu = new CNDFPduNewDoc(5, nullptr, 0);
                         pdu->SetFileNameLength(0);
                         return pdu;
                     },
                     [] {
                         Bytes out = Header(100);
                         out += U32(0);
                         out += U16(0);
                         out += U32(0);
                         return out;
                     }()});
    // Builds the layouts that start with a document id. The flags add the optional parts in a
    // fixed order: page, value, then a data length with its data. For type 124 with the page flag
    // alone the result is 01 7C 00 04 03 02 01 06 05. A null factory marks a type that is only
    // decoded and encoded again.
    auto docPage = [&](const char* name, unsigned type, std::function<CNDFPduBase*()> empty,
                       std::function<CNDFPduBase*()> built, bool page, bool value, bool withData) {
        Bytes out = Header(type);
        out += U32(0x01020304);
        if (page) out += U16(0x0506);
        if (value) out += U32(0x0708090A);
        if (withData) {
            out += U32(static_cast<unsigned>(data.size()));
            out += data;
        }
        cases.push_back({name, empty, built, out});
    };
    docPage(
        "101 new page", 101, [] { return new CNDFPduNewPage; }, nullptr, true, false, true);
    docPage(
        "102 end of document", 102, [] { return new CNDFPduEndDoc; },
        [] { return new CNDFPduEndDoc(0x01020304); }, false, false, false);
    docPage(
        "120 page change", 120, [] { return new CNDFPduPageChange; }, nullptr, true, false, true);
    docPage(
        "121 current page asked", 121, [] { return new CNDFPduGetCurrentPageInfo; },
        [] { return new CNDFPduGetCurrentPageInfo(0x01020304); }, false, false, false);
    docPage(
        "122 current page told", 122, [] { return new CNDFPduCurrentPageInfo; }, nullptr, true,
        true, true);
    docPage(
        "123 page requested", 123, [] { return new CNDFPduPageRequest; },
        [] { return new CNDFPduPageRequest(0x01020304, 0x0506); }, true, false, false);
    docPage(
        "124 page sent first", 124, [] { return new CNDFPduSendPageFirst; },
        [] { return new CNDFPduSendPageFirst(0x01020304, 0x0506); }, true, false, false);
    docPage(
        "151 page annotations", 151, [] { return new CNDFPduPageAnnotations; },
        [data] {
            auto* pdu = new CNDFPduPageAnnotations(0x01020304, 0x0506);
            pdu->SetPageAnnotationsLength(static_cast<unsigned>(data.size()));
            pdu->SetPageAnnotationsData(const_cast<unsigned char*>(data.data()));
            return pdu;
        },
        true, false, true);
    cases.push_back({"110 document type", [] { return new CNDFPduTypeDocument; },
                     [] { return new CNDFPduTypeDocument(9, 6); },
                     [] {
                         Bytes out = Header(110);
                         out += U32(9);
                         out += U8(6);
                         return out;
                     }()});
    // Kind 2 has fixed fields and no data length: document 5, page 2, kind 2, user 7, object 9 and
    // the point byte 1.
    cases.push_back({"150 kind 2 from the reference",
                     [] { return new CNDFPduAnnotation; },
                     [] {
                         auto* pdu = Annotation(5, 2, 2);
                         pdu->SetUserID(7);
                         pdu->SetObjectID(9);
                         pdu->SetIsPoint(1);
                         return pdu;
                     },
                     {0x01, 0x96, 0x00, 0x05, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x07, 0x00, 0x00,
                      0x00, 0x09, 0x00, 0x00, 0x00, 0x01}});
    // Kind 1 writes its data length even when there is no data, which is why the bytes end in four
    // zeros.
    cases.push_back({"150 kind 1 without data",
                     [] { return new CNDFPduAnnotation; },
                     [] { return Annotation(5, 2, 1); },
                     {0x01, 0x96, 0x00, 0x05, 0, 0, 0, 0x02, 0x00, 0x01, 0, 0, 0, 0}});
    Bytes embed = EmbedRecord(7, 0x1012C, LineString());
    // Kinds 1 and 3 share one layout, the embed preceded by its length of 52 in 4 bytes. Each
    // factory captures its own kind and a copy of the embed, because both variables are gone when
    // it is called.
    for (unsigned char kind : {1, 3}) {
        Bytes out = Header(150);
        out += U32(5);
        out += U16(2);
        out += U8(kind);
        out += U32(static_cast<unsigned>(embed.size()));
        out += embed;
        cases.push_back({kind == 1 ? "150 kind 1 with an embed" : "150 kind 3 with an embed",
                         [] { return new CNDFPduAnnotation; },
                         [embed, kind] {
                             auto* pdu = Annotation(5, 2, kind);
                             pdu->SetAnnoDataLength(static_cast<unsigned>(embed.size()));
                             pdu->SetAnnoData(const_cast<unsigned char*>(embed.data()));
                             return pdu;
                         },
                         out});
    }
    cases.push_back({"150 kind 5 carries nothing more",
                     [] { return new CNDFPduAnnotation; },
                     [] { return Annotation(5, 2, 5); },
                     {0x01, 0x96, 0x00, 0x05, 0, 0, 0, 0x02, 0x00, 0x05}});
    cases.push_back({"180 command", [] { return new CNDFPduCmd; },
                     [] { return new CNDFPduCmd(0xDEADBEEF); },
                     [] {
                         Bytes out = Header(180);
                         out += U32(0xDEADBEEF);
                         return out;
                     }()});
    cases.push_back({"181 annotation flag", [] { return new CNDFPduCmdAnnotationFlag; },
                     [] { return new CNDFPduCmdAnnotationFlag(1); },
                     [] {
                         Bytes out = Header(181);
                         out += U32(1);
                         return out;
                     }()});
    return cases;
}
}  // namespace

// For each case the empty object must already report version 1 and the type found in the wire
// bytes. A filled object must encode to exactly those bytes and agree, field for field, with what
// decoding them yields. Decoding and encoding again then covers the types that have no filled
// object. The two checks complement each other: the fields show where a value landed, and the
// bytes show that nothing was dropped or added.
TEST(NDFPdu, EveryTypeEncodesToItsLayoutAndRoundTripsFieldForField) {
    // The vector returned by Cases lives until the loop ends, and with it the data that the
    // factories captured.
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CNDFPduBase> empty(c.empty());
        EXPECT_EQ(1, empty->GetVersion());
        EXPECT_EQ(c.wire[1] | (c.wire[2] << 8), empty->GetPduType());
        if (c.built) {
            std::unique_ptr<CNDFPduBase> built(c.built());
            EXPECT_EQ(Hex(c.wire), Hex(Encode(*built)));
            if (empty->GetPduType() != NDF_PDU_NEW_DOC) {
                std::unique_ptr<CNDFPduBase> decoded(c.empty());
                EXPECT_EQ(1, DecodeInto(*decoded, c.wire));
                EXPECT_EQ(Fields(*built), Fields(*decoded));
            }
        }
        if (empty->GetPduType() == NDF_PDU_NEW_DOC) continue;  // it has no reader
        std::unique_ptr<CNDFPduBase> decoded(c.empty());
        EXPECT_EQ(1, DecodeInto(*decoded, c.wire));
        EXPECT_EQ(Hex(c.wire), Hex(Encode(*decoded)));
    }
}

TEST(NDFPdu, TheLeadingFieldConstructorsSetTheirOwnType) {
    EXPECT_EQ(150, CNDFPduAnnotation(1, 2).GetPduType());
    EXPECT_EQ(150, CNDFPduAnnotation().GetPduType());
    EXPECT_EQ(151, CNDFPduPageAnnotations(1, 2).GetPduType());
    EXPECT_EQ(122, CNDFPduCurrentPageInfo(1, 2, 3).GetPduType());
    EXPECT_EQ(0, CNDFPduBase().GetPduType());
    EXPECT_EQ(1, CNDFPduBase().GetVersion());
    // The version is taken as it comes.
    CNDFPduCmd cmd;
    // The type bytes B4 00 are 180, the command's own, so the version 7 is the one unusual thing
    // in this input.
    EXPECT_EQ(1, DecodeInto(cmd, {0x07, 0xB4, 0x00, 1, 0, 0, 0}));
    EXPECT_EQ(7, cmd.GetVersion());
}

// A data length is another participant's word: one past the bytes present is refused, and
// nothing is allocated by it.
TEST(NDFPdu, DataLengthsBeyondTheBytesPresentAreRefused) {
    // Both prefixes stop right where the data length belongs, so that each row can add a length of
    // its own.
    Bytes kind1 = Header(150);
    kind1 += U32(5);
    kind1 += U16(2);
    kind1 += U8(1);
    Bytes pageAnnotations = Header(151);
    pageAnnotations += U32(5);
    pageAnnotations += U16(2);
    struct {
        const char* name;
        std::function<CNDFPduBase*()> make;
        Bytes wire;
    } rows[] = {
        {"150 one byte short", [] { return new CNDFPduAnnotation; },
         [&] {
             Bytes out(kind1);
             // The length says 4 and three bytes follow, the smallest possible shortfall.
             out += U32(4);
             out += Bytes(3, 0xAB);
             return out;
         }()},
        {"150 four gigabytes", [] { return new CNDFPduAnnotation; },
         [&] {
             Bytes out(kind1);
             out += U32(0xFFFFFFFF);
             return out;
         }()},
        {"151 past the end", [] { return new CNDFPduPageAnnotations; },
         [&] {
             Bytes out(pageAnnotations);
             out += U32(100);
             out += Bytes(10, 0);
             return out;
         }()},
        {"101 past the end", [] { return new CNDFPduNewPage; },
         [&] {
             Bytes out = Header(101);
             out += U32(1);
             out += U16(1);
             // This length has the top bit set and would be negative in a signed 32-bit number, so
             // a signed comparison with the bytes left would let it through.
             out += U32(0x80000000);
             return out;
         }()},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<CNDFPduBase> pdu(row.make());
        EXPECT_EQ(0, DecodeInto(*pdu, row.wire));
        // Besides the result 0, a refused PDU has to report length 0, so that a caller who looks
        // at its data anyway finds none.
        if (auto* annotation = dynamic_cast<CNDFPduAnnotation*>(pdu.get())) {
            EXPECT_EQ(0u, annotation->GetAnnoDataLength());
            EXPECT_EQ(nullptr, annotation->GetAnnoData());
        }
        if (auto* page = dynamic_cast<CNDFPduPageAnnotations*>(pdu.get())) {
            EXPECT_EQ(0u, page->GetPageAnnotationsLength());
        }
        if (auto* page = dynamic_cast<CNDFPduNewPage*>(pdu.get())) {
            EXPECT_EQ(0u, page->GetPageDataLength());
        }
    }
    // A truncated PDU without data reads what is there and reports success.
    CNDFPduAnnotation shortDelete;
    // The user id has two of its four bytes here, 07 00. The other two keep the zeros of the
    // default object, which makes the value 7.
    EXPECT_EQ(1, DecodeInto(shortDelete, {0x01, 0x96, 0x00, 5, 0, 0, 0, 2, 0, 2, 7, 0}));
    EXPECT_EQ(7u, shortDelete.GetUserID());
}

TEST(NDFAnnotEmbed, ALineEmbedHoldsItsTrueSizeAndDecodesItsAnnotation) {
    bvkconf::CBrenAntLine line;
    // User, object id and points repeat what LineString and EmbedRecord spell out in bytes, so
    // that the two can be compared below.
    line.SetUserID(7);
    line.SetAtnObjectID(0x1012C);
    bvkconf::__tagPoint points[2] = {{0, 0}, {0, 0}};
    line.SetPoints(points, 2);
    CNDFAnnotEmbed embed;
    ASSERT_EQ(1, embed.SetAnnotation(&line));
    EXPECT_EQ(36, embed.GetNDFAnnotEmbed().wDataLength);
    EXPECT_EQ(0x1012Cu, embed.GetObjectID());

    CNDFMemArchive ar;
    ar << static_cast<unsigned char>(0xEE);  // an embed need not start an archive
    embed.SerializeToArchive(ar);
    Bytes wire(ar.GetBuffer() + 1, ar.GetBuffer() + ar.GetArchiveSize());
    EXPECT_EQ(Hex(EmbedRecord(7, 0x1012C, LineString())), Hex(wire));
    // 0x4A is the type 74 and 0x34 is the size 52, that is 16 bytes before the string and 36 in
    // it.
    EXPECT_EQ("4a34000000", Hex(Bytes(wire.begin(), wire.begin() + 5)));
    EXPECT_EQ(52u, embed.GetObjectSize());
    // The position has to be back at the end after an embed is written, or the next one would land
    // inside it.
    EXPECT_EQ(ar.GetArchiveSize(), static_cast<unsigned>(ar.Tell()));

    CNDFMemArchive in(wire.data(), static_cast<unsigned>(wire.size()), 0);
    CNDFAnnotEmbed received;
    ASSERT_EQ(1, received.SerializeFromArchive(in));
    EXPECT_EQ(74, received.GetObjectType());
    EXPECT_EQ(52u, received.GetObjectSize());
    EXPECT_EQ(7u, received.GetNDFAnnotEmbed().dwUserID);
    EXPECT_EQ(0xA1, received.GetNDFAnnotEmbed().byAnnotType);
    bvkconf::CBrenAntBase* annotation = received.GetAtnObjectBase();
    ASSERT_NE(nullptr, annotation);
    // The user id, object id, points and the rest of the annotation are compared through one
    // textual dump of each object.
    EXPECT_EQ(Dump(&line), Dump(annotation));
    annotation->ReleaseObject();  // the reader takes the annotation over
}

TEST(NDFAnnotEmbed, PageAnnotationsCarryThreeEmbedsOneAfterAnother) {
    // The data of this PDU is itself a small archive: a count in 4 bytes, then the records with
    // nothing between them. With three records of 52 bytes it is 160 bytes long.
    Bytes records = I32(3);
    for (unsigned id : {0x101u, 0x102u, 0x103u}) records += EmbedRecord(7, id, LineString());
    CNDFPduPageAnnotations sent(5, 1);
    sent.SetPageAnnotationsLength(static_cast<unsigned>(records.size()));
    sent.SetPageAnnotationsData(records.data());
    Bytes wire = Encode(sent);

    CNDFPduPageAnnotations received;
    ASSERT_EQ(1, DecodeInto(received, wire));
    CNDFMemArchive data(received.GetPageAnnotationsData(), received.GetPageAnnotationsLength(), 0);
    int count = 0;
    data >> count;
    ASSERT_EQ(3, count);
    for (unsigned id : {0x101u, 0x102u, 0x103u}) {
        CNDFAnnotEmbed embed;
        // Each embed has to stop exactly at its own end, since the next one is read from wherever
        // this one leaves the position. The check that no bytes are left confirms it for the last.
        ASSERT_EQ(1, embed.SerializeFromArchive(data));
        ASSERT_NE(nullptr, embed.GetAtnObjectBase());
        EXPECT_EQ(id, embed.GetObjectID());
        embed.GetAtnObjectBase()->ReleaseObject();
    }
    EXPECT_EQ(0u, data.BytesLeft());
}

// The embed's length field has 16 bits; a longer annotation string cannot travel as NDF and is
// refused instead of going out with a cut length.
TEST(NDFAnnotEmbed, AnAnnotationLongerThanTheLengthFieldIsRefused) {
    bvkconf::CBrenAntPolyline fits, tooLong;
    // A polyline string has 39 bytes besides its points, and each point takes 8. (65535 - 39) / 8
    // is 8187 with nothing left over, so the first polyline fills the 16-bit length exactly. One
    // point more makes 65543, which would be cut to 7.
    std::vector<bvkconf::__tagPoint> points((65535 - 39) / 8, bvkconf::__tagPoint{1, 2});
    fits.SetPoints(points.data(), static_cast<int>(points.size()));
    points.push_back(bvkconf::__tagPoint{3, 4});
    tooLong.SetPoints(points.data(), static_cast<int>(points.size()));
    CNDFAnnotEmbed embed;
    EXPECT_EQ(1, embed.SetAnnotation(&fits));
    EXPECT_EQ(39 + 8 * (65535 - 39) / 8, embed.GetNDFAnnotEmbed().wDataLength);
    CNDFAnnotEmbed refused;
    // The refusal must leave the embed as empty as before, with neither a length nor data.
    EXPECT_EQ(0, refused.SetAnnotation(&tooLong));
    EXPECT_EQ(0, refused.GetNDFAnnotEmbed().wDataLength);
    EXPECT_EQ(nullptr, refused.GetNDFAnnotEmbedData());

    // A received embed whose length runs past the data holds nothing.
    Bytes wire = EmbedRecord(7, 1, LineString());
    // The record still claims a string of 36 bytes, but only 35 are left.
    wire.pop_back();
    CNDFMemArchive in(wire.data(), static_cast<unsigned>(wire.size()), 0);
    CNDFAnnotEmbed cut;
    EXPECT_EQ(0, cut.SerializeFromArchive(in));
    EXPECT_EQ(nullptr, cut.GetAtnObjectBase());
}

// An id has three parts: bit 31 marks a global object, the 13 bits from 18 to 30 are the table
// index, and the low 18 bits are the index in that table. 0x7FFFF therefore splits into table 1
// and index 0x3FFFF. For 0xFFFFFFFF the table index is 0x1FFF, because the global bit is masked
// off.
TEST(NDFIDObject, TheIdLayoutHelpersSplitTheBits) {
    EXPECT_TRUE(CNDFIDObject::IsGlobalObject(0x80000000u));
    EXPECT_TRUE(CNDFIDObject::IsGlobalObject(0xFFFFFFFFu));
    EXPECT_FALSE(CNDFIDObject::IsGlobalObject(0x7FFFFFFFu));
    EXPECT_EQ(1u, CNDFIDObject::GetObjectTableIndex(1u << 18));
    EXPECT_EQ(0u, CNDFIDObject::GetObjectIndex(1u << 18));
    EXPECT_EQ(1u, CNDFIDObject::GetObjectTableIndex(0x7FFFF));
    EXPECT_EQ(0x3FFFFu, CNDFIDObject::GetObjectIndex(0x7FFFF));
    EXPECT_EQ(0x1FFFu, CNDFIDObject::GetObjectTableIndex(0xFFFFFFFFu));

    CNDFAnnotEmbed a, b;
    CNDFIDObject other;
    // Two default embeds compare as equal, while an embed and a plain id object do not.
    EXPECT_TRUE(a.Compare(&b));
    EXPECT_FALSE(a.Compare(&other));
    EXPECT_EQ(17u, a.GetSerializeSize());
    EXPECT_EQ(9u, other.GetSerializeSize());
}
