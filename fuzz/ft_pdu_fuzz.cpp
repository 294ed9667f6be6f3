// Feeds arbitrary bytes to a file-transfer component with one download under way: records of
// [kind][u16 length][bytes], kind even a received PDU from the offerer or another node, kind
// odd a retrieved block of the download. No read or copy may leave the bytes given, and the
// download never writes more than its announced blocks could hold.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "AcceptingSession.h"
#include "Common/apppdu/CFTPduShareFileRequest.h"
#include "conference/FT/CFt.h"
#include "util/h/RtByteStream.h"
#include "util/h/RtMessageBlock.h"

namespace {
const unsigned int kOfferer = 0x00010100, kOther = 0x00030100, kHandle = 7;

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// A session that takes everything, knows no option and ciphers nothing, so that names travel
// as given; files get handle 99.
struct QuietSession : AcceptingSession {
    int SetOption(unsigned int, void*) override { return 10004; }
    int GetOption(unsigned int, void*) override { return 10004; }
    int EncryptData(unsigned char*, unsigned int, unsigned char*, unsigned int&) override {
        return 10004;
    }
    int DecryptData(unsigned char*, unsigned int, unsigned char*, unsigned int&) override {
        return 10004;
    }
    int AllocFileHandle(unsigned int& aHandle, const CRtString&, unsigned int,
                        unsigned int) override {
        aHandle = 99;
        return 0;
    }
};

std::string Folder() {
    static std::string folder = [] {
        char pattern[] = "/tmp/ft_fuzz_XXXXXX";
        return std::string(::mkdtemp(pattern) ? pattern : "/tmp");
    }();
    return folder;
}

void Receive(CFt& aFt, unsigned int aFrom, const uint8_t* aData, size_t aLength) {
    std::string copy(reinterpret_cast<const char*>(aData), aLength);
    aFt.OnReceiveData(CBrenSID(aFrom), CBrenSID(), DP_HIGH, 2, static_cast<unsigned int>(aLength),
                      aLength ? reinterpret_cast<unsigned char*>(&copy[0]) : nullptr);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 18) return 0;
    QuietSession session;
    const std::string save = Folder() + "/download";
    {
        CFt ft;
        ft.Attach(&session);
        ft.OnEnrollConfirm(0, CBrenSID(0x00020100), CBrenSID(), CBrenSID(0x7F000000));
        CFTPduShareFileRequest offer("f?2026-12-31 23:00:00", "", 40, kHandle, 0x10000, 1, 2,
                                     CBrenSID(kOfferer), "A", 0);
        CRtMessageBlock block(offer.GetStreamLength());
        CRtByteStreamIntel stream(block);
        offer.StreamTo(stream);
        const std::string announced = block.FlattenChained();
        Receive(ft, kOfferer, reinterpret_cast<const uint8_t*>(announced.data()), announced.size());
        ft.FT_DownLoad_File(kHandle, save);

        size_t at = 0;
        while (at + 3 <= size) {
            const uint8_t kind = data[at];
            size_t length = data[at + 1] | (data[at + 2] << 8);
            at += 3;
            if (length > size - at) length = size - at;
            std::string bytes(reinterpret_cast<const char*>(data + at), length);
            at += length;
            if (kind & 1) {
                ft.OnRetrieveShareDataConfirm(
                    kHandle, 1 + ((kind >> 1) & 3), static_cast<unsigned int>(length),
                    length ? reinterpret_cast<unsigned char*>(&bytes[0]) : nullptr);
            } else {
                Receive(ft, (kind & 2) ? kOther : kOfferer, data + at - length, length);
            }
            ft.TickPumps();
        }
    }
    struct stat info;
    // Two blocks of at most one image each.
    if (::stat(save.c_str(), &info) == 0) {
        Check(info.st_size <= 2 * 131072);
        ::unlink(save.c_str());
    }
    return 0;
}
