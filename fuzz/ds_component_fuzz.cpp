// Feeds arbitrary bytes to the document-sharing component the way its session delivers them:
// as received PDUs from several senders and as retrieved page pictures, onto a model that
// already holds a whiteboard, a document with pictures and a PPT document, so that the
// handlers of every PDU type reach their pages and annotations.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/apppdu/CDsPduPDDocumentV25.h"
#include "Common/apppdu/CDsPduPDPageV25.h"
#include "conference/Ds/CEMMemArchive.h"
#include "conference/Ds/Component/CDs.h"
#include "util/h/RtString.h"

namespace {

std::string Encoded(CDsPduBase& pdu) {
    CEMMemArchive archive(4096);
    pdu.SerializeToArchive(archive);
    return std::string(reinterpret_cast<const char*>(archive.GetBuffer()),
                       archive.GetArchiveSize());
}

void Receive(CDs& ds, unsigned sender, std::string bytes) {
    ds.OnReceiveData(CBrenSID(sender), CBrenSID(0), static_cast<DATA_Priority>(0), 1,
                     static_cast<unsigned>(bytes.size()),
                     bytes.empty() ? nullptr : reinterpret_cast<unsigned char*>(&bytes[0]));
}

// Documents 1 (whiteboard), 2 (document) and 3 (PPT), each with pages 1 and 2.
void Prepare(CDs& ds) {
    const int types[] = {5, 3, 6};
    for (unsigned doc = 1; doc <= 3; ++doc) {
        CDsPduPDDocumentV25 document(1, 0x10000, doc, doc, types[doc - 1], CRtString("d"));
        Receive(ds, 0x10000, Encoded(document));
        for (unsigned page = 1; page <= 2; ++page) {
            CEMMemArchive info(4096);
            info << page << page << 64u << 48u << 0u << 7u << 0xFFFFFFFFu;
            CDsPduPDPageV25 append(1, page, page, doc, 64, 48, 0);
            append.SetDependsDataInfo(info.GetBuffer(), info.GetArchiveSize(), 0);
            Receive(ds, 0x10000, Encoded(append));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CDs ds;
    CBrenRosterInfo self;
    self.SetUserId(CBrenSID(0x20000));
    ds.SetUserInfo(self);
    Prepare(ds);
    // Records: u8 selector, u16 length, bytes. The selector picks the sender and whether the
    // bytes are a PDU or a retrieved block of one of the documents.
    size_t at = 0;
    for (int record = 0; record < 64 && at + 3 <= size; ++record) {
        uint8_t selector = data[at];
        size_t length = data[at + 1] | (static_cast<size_t>(data[at + 2]) << 8);
        at += 3;
        if (length > size - at) length = size - at;
        std::string bytes(reinterpret_cast<const char*>(data + at), length);
        at += length;
        if (selector & 0x80) {
            unsigned doc = 1 + (selector & 0x3) % 3, block = 1 + ((selector >> 2) & 0x3);
            ds.OnRetrieveShareDataConfirm(
                doc, block, static_cast<unsigned>(bytes.size()),
                bytes.empty() ? nullptr : reinterpret_cast<unsigned char*>(&bytes[0]));
        } else {
            Receive(ds, (selector & 0x3) * 0x10000, bytes);
        }
    }
    return 0;
}
