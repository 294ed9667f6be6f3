// The coders built from the fetched source keep their names inside the library. The system's
// audio-processing library, which the library loads too, exports older builds of some of the
// same functions under the same names; were ours exported, the loader would bind that
// library's calls to our code (and a write to its function table to our read-only one).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "conference/VoiceEngine/CodecList.h"

namespace {

TEST(FetchedCoderSymbols, NoneIsExportedFromTheLibrary) {
    // Something of the library's own, so that it is surely loaded.
    ASSERT_GT(voe::CodecList::Count(), 0);
    Dl_info own{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&voe::CodecList::Count), &own), 0);
    const std::string library = own.dli_fname;
    for (const char* name :
         {"WebRtcIsac_Create", "WebRtcIsac_EncodeSpec", "WebRtcIlbcfix_Encode",
          "WebRtcSpl_MaxAbsValueW16", "WebRtcSpl_DotProductWithScale", "rtc_FatalMessage"}) {
        SCOPED_TRACE(name);
        void* found = dlsym(RTLD_DEFAULT, name);
        if (!found) continue;
        Dl_info where{};
        ASSERT_NE(dladdr(found, &where), 0);
        EXPECT_NE(std::string(where.dli_fname), library);
    }
}

}  // namespace
