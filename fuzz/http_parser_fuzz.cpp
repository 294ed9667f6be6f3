// Feeds arbitrary bytes to the HTTP message parser the way a channel does: as a stream cut into
// reads, one message after another on the same connection, ended by the peer's close. The
// first byte picks the head type, the no-body flag and a small body limit, the second the size
// of the reads. The same bytes also go straight to a chunked decoder.
#include <cstddef>
#include <cstdint>
#include <string>

#include "util/framework/RtThreadManager.h"
#include "util/framework/RtTimerQueueOrderedList.h"
#include "util/h/RtMessageBlock.h"
#include "util/network/RtHttpChunkedDecoder.h"
#include "util/network/RtHttpParserT.h"
#include "util/network/RtHttpRequestHead.h"
#include "util/network/RtHttpResponseHead.h"

namespace {

const int kMaxMessages = 16;

struct Channel {
    void OnResponseFinished() {}
};

// Released decoders are deleted by a zero-delay timer of this thread's queue.
CRtTimerQueueOrderedList& Timers() {
    static CRtTimerQueueOrderedList* queue = [] {
        CRtTimerQueueOrderedList* made = new CRtTimerQueueOrderedList;
        CRtThreadManager::SetCurrentThreadTimerQueue(made);
        return made;
    }();
    return *queue;
}

template <class Parser>
void TakeContent(Parser& aParser) {
    CRtMessageBlock* content = nullptr;
    if (RT_SUCCEEDED(aParser.GetContent(content)) && content) {
        content->FlattenChained();
        content->DestroyChained();
    }
}

template <class Head>
void ParseStream(const std::string& aStream, size_t aRead, int aNoBody, unsigned aMaxBody) {
    Head head;
    Channel channel;
    CRtHttpParserT<Head, Channel> parser(head, &channel);
    parser.SetNoBody(aNoBody);
    parser.SetMaxBodyLength(aMaxBody);

    std::string pending;
    int messages = 0;
    for (size_t pos = 0; pos < aStream.size() && messages < kMaxMessages; pos += aRead) {
        pending += aStream.substr(pos, aRead);
        CRtMessageBlock block(static_cast<unsigned>(pending.size()), pending.data(), 0,
                              static_cast<unsigned>(pending.size()));
        RtResult rv = parser.Analyse(block);
        if (rv == RT_ERROR_PARTIAL_DATA) {
            pending.clear();
            continue;
        }
        if (RT_FAILED(rv)) return;
        // A complete message: what it left unread begins the next one.
        TakeContent(parser);
        head.Flatten();
        pending = block.FlattenChained();
        parser.Clear();
        ++messages;
    }
    if (RT_SUCCEEDED(parser.AnalyseEndOfStream())) TakeContent(parser);
}

struct Parser {
    void OnParseFinished() {}
};

void DecodeChunks(const std::string& aStream, size_t aRead, unsigned aMaxBody) {
    Parser parser;
    CRtAutoPtr<CRtHttpChunkedDecoder<Parser>> decoder(
        new CRtHttpChunkedDecoder<Parser>(&parser, aMaxBody));
    CRtString content;
    for (size_t pos = 0; pos < aStream.size() && !decoder->ReachedEOF(); pos += aRead) {
        std::string piece = aStream.substr(pos, aRead);
        unsigned consumed = 0;
        if (!decoder->HandleChunkedContent(piece.data(), static_cast<unsigned>(piece.size()),
                                           content, consumed))
            return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    CRtTimerQueueOrderedList& timers = Timers();
    const uint8_t mode = data[0];
    const size_t read = 1 + data[1];
    const std::string stream(reinterpret_cast<const char*>(data + 2), size - 2);
    const int noBody = (mode & 2) ? 1 : 0;
    const unsigned maxBody = (mode & 4) ? 64 : 1u << 20;

    if (mode & 1)
        ParseStream<CRtHttpRequestHead>(stream, read, noBody, maxBody);
    else
        ParseStream<CRtHttpResponseHead>(stream, read, noBody, maxBody);
    DecodeChunks(stream, read, maxBody);
    timers.CheckExpire();
    return 0;
}
