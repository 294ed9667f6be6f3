// Feeds arbitrary bytes to every decoder of the document model the way a receiver meets them:
// as an annotation string, as NDF PDUs (with the embeds inside a page-annotations PDU), as a
// page content object retrieved from shared data, as a block and its information record, and
// as a page information record. Whatever decodes is encoded again.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "conference/Annotation/AnnotationMgr.h"
#include "conference/Annotation/CAtnPackage.h"
#include "conference/Ds/CDSPage.h"
#include "conference/Ds/CDsBlock.h"
#include "conference/Ds/CDsDibObject.h"
#include "conference/Ds/CDsIDObject.h"
#include "conference/Ds/CEMMemArchive.h"
#include "conference/Ds/NDFApi/NDFArchive.h"
#include "conference/Ds/NDFApi/NDFObject.h"
#include "conference/Ds/NDFApi/NDFPdu.h"
#include "util/h/RtString.h"

namespace {
// A receiver walks at most this many records of a page-annotations PDU.
const int kMaxRecords = 256;

// Consumes one reference to the annotation, so the caller must not use the pointer afterwards.
// Null is accepted, which lets decoders pass their result on unchecked.
void EncodeAgain(bvkconf::CBrenAntBase* annotation) {
    if (!annotation) return;
    CRtString out;
    CAtnPackager::AntBaseSerializeToData(out, annotation);
    // The clone is created from the type number alone; a type the manager cannot create gives null
    // and skips only the cloning, not the release below.
    bvkconf::CBrenAntBase* clone = CAnnotationMgr::CreateAnnotation(annotation->GetAtnType());
    if (clone) {
        annotation->CloneObject(clone);
        clone->ReleaseObject();
    }
    annotation->ReleaseObject();
}

void DecodeAnnotation(const uint8_t* data, size_t size) {
    // The cast only fits the signature: libFuzzer requires its input to stay unmodified, so the
    // decoders here must not write to the buffer.
    EncodeAgain(CAnnotationMgr::CreateAnnotaionFromPduBuf(const_cast<unsigned char*>(data),
                                                          static_cast<unsigned>(size)));
}

// Expects a record count followed by the records back to back, and stops at the first one that is
// not an annotation embed or does not decode.
void WalkEmbeds(unsigned char* data, unsigned length) {
    if (!data) return;
    CNDFMemArchive ar(data, length, 0);
    int count = 0;
    ar >> count;
    // The count comes from the input and is not trusted: -1 or 0 runs no pass, and 1000 stops
    // after 256, or sooner once fewer than 9 bytes are left.
    for (int i = 0; i < count && i < kMaxRecords && ar.BytesLeft() >= 9; ++i) {
        long start = ar.Tell();
        CNDFIDObject head;
        head.SerializeFromArchive(ar);
        // The embed reads its own header again, so the archive goes back to where this record
        // began, which is 0 for none of them because the count comes first.
        ar.Seek(NDF_SEEK_BEGIN, start);
        // A foreign record ends the walk instead of being skipped, since nothing here tells where
        // the next one would start.
        if (head.GetObjectType() != CNDFAnnotEmbed::OBJECT_TYPE) return;
        CNDFAnnotEmbed embed;
        if (!embed.SerializeFromArchive(ar)) return;
        CNDFMemArchive again;
        embed.SerializeToArchive(again);
        EncodeAgain(embed.GetAtnObjectBase());
    }
}

// Null for a type not listed makes DecodeNdf drop the input, so a new PDU class is reached only
// once it has a case here.
std::unique_ptr<CNDFPduBase> NdfByType(short type) {
    switch (type) {
        case NDF_PDU_NEW_PAGE:
            return std::make_unique<CNDFPduNewPage>();
        case NDF_PDU_END_DOC:
            return std::make_unique<CNDFPduEndDoc>();
        case NDF_PDU_TYPE_DOCUMENT:
            return std::make_unique<CNDFPduTypeDocument>();
        case NDF_PDU_PAGE_CHANGE:
            return std::make_unique<CNDFPduPageChange>();
        case NDF_PDU_GET_CURRENT_PAGE_INFO:
            return std::make_unique<CNDFPduGetCurrentPageInfo>();
        case NDF_PDU_CURRENT_PAGE_INFO:
            return std::make_unique<CNDFPduCurrentPageInfo>();
        case NDF_PDU_PAGE_REQUEST:
            return std::make_unique<CNDFPduPageRequest>();
        case NDF_PDU_SEND_PAGE_FIRST:
            return std::make_unique<CNDFPduSendPageFirst>();
        case NDF_PDU_ANNOTATION:
            return std::make_unique<CNDFPduAnnotation>();
        case NDF_PDU_PAGE_ANNOTATIONS:
            return std::make_unique<CNDFPduPageAnnotations>();
        case NDF_PDU_CMD:
            return std::make_unique<CNDFPduCmd>();
        case NDF_PDU_CMD_ANNOTATION_FLAG:
            return std::make_unique<CNDFPduCmdAnnotationFlag>();
        default:
            return nullptr;
    }
}

void DecodeNdf(const uint8_t* data, size_t size) {
    CNDFMemArchive ar(const_cast<unsigned char*>(data), static_cast<unsigned>(size), 0);
    CNDFPduBase header;
    // The result can be ignored because the full read starts again from position 0 and its result
    // is checked.
    header.SerializeFromArchive(ar);
    ar.Seek(NDF_SEEK_BEGIN, 0);
    std::unique_ptr<CNDFPduBase> pdu = NdfByType(header.GetPduType());
    if (!pdu || !pdu->SerializeFromArchive(ar)) return;
    CNDFMemArchive again;
    pdu->SerializeToArchive(again);
    if (auto* annotation = dynamic_cast<CNDFPduAnnotation*>(pdu.get())) {
        if (annotation->GetAnnoData()) {
            // The embed is decoded from bytes held by the PDU, so pdu has to stay alive until this
            // is done.
            CNDFMemArchive embedData(annotation->GetAnnoData(), annotation->GetAnnoDataLength(), 0);
            CNDFAnnotEmbed embed;
            if (embed.SerializeFromArchive(embedData)) EncodeAgain(embed.GetAtnObjectBase());
        }
    } else if (auto* page = dynamic_cast<CNDFPduPageAnnotations*>(pdu.get())) {
        // No null check is needed here, as WalkEmbeds makes it.
        WalkEmbeds(page->GetPageAnnotationsData(), page->GetPageAnnotationsLength());
    }
}

void DecodePageObject(const uint8_t* data, size_t size) {
    CEMMemArchive ar(const_cast<unsigned char*>(data), static_cast<unsigned>(size), 0);
    // Unlike DecodeNdf, there is no seek between choosing the class and reading the object:
    // CreateObject has to leave the archive where SerializeFromArchive expects to begin.
    std::unique_ptr<CDsIDObject> object(CDsIDObject::CreateObject(ar));
    if (!object || !object->SerializeFromArchive(ar)) return;
    CEMMemArchive again(4096);
    object->SerializeToArchive(again);
    if (auto* dib = dynamic_cast<CDsDibObject*>(object.get())) (void)dib->GetDataSize();
}

// Each of the three readers gets its own archive over the same bytes, so each starts at the first
// byte whatever the one before consumed. The second block is a new object too, so the information
// record does not land on top of an already decoded block.
void DecodeBlockAndRecords(const uint8_t* data, size_t size) {
    {
        CEMMemArchive ar(const_cast<unsigned char*>(data), static_cast<unsigned>(size), 0);
        CDsBlock block;
        if (block.SerializeFromArchive(ar)) {
            CEMMemArchive again(4096);
            block.SerializeToArchive(again);
        }
    }
    {
        CEMMemArchive ar(const_cast<unsigned char*>(data), static_cast<unsigned>(size), 0);
        CDsBlock block;
        if (block.SerializeInfoFromArchive(ar)) {
            CEMMemArchive again(4096);
            block.SerializeInfoToArchive(again);
            CDsBlockItem* found = nullptr;
            // Looks up a key cut from the front of the input: 3 bytes of a 3-byte input, 8 bytes
            // of a 100-byte one. The lookup itself is the point; its result and found are not
            // used.
            block.CheckItemExist(data, static_cast<unsigned>(size > 8 ? 8 : size), found, 1);
        }
    }
    CEMMemArchive ar(const_cast<unsigned char*>(data), static_cast<unsigned>(size), 0);
    CDSPage page;
    // The page record is only read; it is not written again.
    page.SerializeInfoFromArchive(ar);
}
}  // namespace

// Every input goes to all four decoders with no selector byte, so a sample of any one format
// serves as a seed unchanged. They share no archive or object, and a failure in one does not stop
// the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DecodeAnnotation(data, size);
    DecodeNdf(data, size);
    DecodePageObject(data, size);
    DecodeBlockAndRecords(data, size);
    return 0;
}
