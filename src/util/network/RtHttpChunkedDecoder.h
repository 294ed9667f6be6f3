#ifndef RT_HTTP_CHUNKED_DECODER_H
#define RT_HTTP_CHUNKED_DECODER_H

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "util/h/RtDebug.h"
#include "util/h/RtMutex.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtString.h"
#include "util/network/RtHttpHeaderArray.h"
#include "util/network/RtTrimString.h"

// Turns a body in chunked transfer coding back into its bytes, however the input is cut:
// size lines, chunk data with its CR LF, then trailer lines up to the blank line that ends the
// message, when the parser is told. Chunk data goes to the content as it arrives, so a large
// chunk costs one copy however many reads bring it; only a size or trailer line that a read
// cuts is kept until its end comes.
// The sizes a peer announces are bounded by the content limit, and lines and trailer by the
// head limit, so input can neither overflow a count nor make the decoder wait without end.
// Lives on its parser's thread; the parser holds its one reference.
template <class ParserType>
class CRtHttpChunkedDecoder : public CRtReferenceControlTimerDeleteT<CRtMutexNullSingleThread> {
public:
    CRtHttpChunkedDecoder(ParserType* aParser, unsigned aMaxContentLength)
        : m_nState(STATE_SIZE),
          m_dwRemainder(0),
          m_bCrSeen(0),
          m_pParser(aParser),
          m_dwMaxContentLength(aMaxContentLength),
          m_dwTrailerLength(0) {
        m_strLine.reserve(2024);
    }

    // Takes the input up to the end of the body (aConsumed: how much) and appends decoded bytes
    // to aContent; 0 when the input is not a chunked body or exceeds a bound.
    int HandleChunkedContent(const char* aBuf, unsigned aLength, CRtString& aContent,
                             unsigned& aConsumed) {
        RT_ASSERTE_RETURN(aBuf, 0);
        aConsumed = 0;
        // What follows the end of the message belongs to the next message.
        if (m_nState == STATE_END) return 1;

        size_t pos = 0;
        int ok = 1;
        while (ok && pos < aLength && m_nState != STATE_END) {
            if (m_nState == STATE_SIZE || m_nState == STATE_TRAILER) {
                int line = TakeLine(aBuf, aLength, pos);
                if (line <= 0) {
                    ok = line == 0;
                    break;
                }
                ok = m_nState == STATE_SIZE ? ReadChunkSize(aContent) : TakeTrailerLine();
            } else if (m_dwRemainder != 0) {
                const size_t take = std::min<size_t>(aLength - pos, m_dwRemainder);
                aContent.append(aBuf + pos, take);
                pos += take;
                m_dwRemainder -= static_cast<unsigned>(take);
            } else {
                ok = TakeChunkEnd(aBuf + pos, aLength - pos);
                ++pos;
            }
        }
        aConsumed = static_cast<unsigned>(pos);
        return ok;
    }

    int ReachedEOF() const { return m_nState == STATE_END; }

protected:
    ~CRtHttpChunkedDecoder() override {}

private:
    enum { STATE_SIZE = 0, STATE_DATA = 1, STATE_TRAILER = 2, STATE_END = 4 };

    // Moves the input from aPos up to the next LF into the line buffer: 1 when the line is
    // complete (without its CR LF and leading blanks), 0 when its end is still to come, -1 when
    // it is longer than any line may be.
    int TakeLine(const char* aBuf, size_t aLength, size_t& aPos) {
        const char* from = aBuf + aPos;
        size_t left = aLength - aPos;
        const char* lf = static_cast<const char*>(memchr(from, '\n', left));
        size_t part = lf ? static_cast<size_t>(lf - from) : left;
        if (m_strLine.size() + part > CRtHttpHeaderArray::kMaxHeadLength) {
            RT_ERROR_TRACE_THIS(
                "CRtHttpChunkedDecoder::HandleChunkedContent, line too long! length="
                << static_cast<unsigned>(m_strLine.size() + part));
            return -1;
        }
        m_strLine.append(from, part);
        aPos += lf ? part + 1 : part;
        if (!lf) return 0;
        if (!m_strLine.empty() && m_strLine[m_strLine.size() - 1] == '\r')
            m_strLine.erase(m_strLine.size() - 1);
        LTrimString(m_strLine, CRtIsSpace());
        return 1;
    }

    // A hexadecimal size, blanks around it and extensions after ";" ignored; an empty line
    // is the last chunk. A size beyond what the content may still take is refused before
    // any of it is awaited.
    int ReadChunkSize(const CRtString& aContent) {
        CRtString size(m_strLine.substr(0, m_strLine.find(';')));
        const uint64_t room =
            aContent.size() < m_dwMaxContentLength ? m_dwMaxContentLength - aContent.size() : 0;
        const char* p = size.c_str();
        while (*p == ' ' || *p == '\t') ++p;
        uint64_t value = 0;
        for (int digit; (digit = HexDigit(*p)) >= 0; ++p) {
            value = value * 16 + static_cast<uint64_t>(digit);
            if (value > room) {
                RT_ERROR_TRACE_THIS(
                    "CRtHttpChunkedDecoder::HandleChunkedContent, chunk too long! str="
                    << size << " max=" << static_cast<unsigned long long>(room));
                return 0;
            }
        }
        while (*p == ' ' || *p == '\t') ++p;
        if (*p != '\0') {
            RT_ERROR_TRACE_THIS(
                "CRtHttpChunkedDecoder::HandleChunkedContent, sscanf() failed! str=" << size);
            return 0;
        }
        m_dwRemainder = static_cast<unsigned>(value);
        m_nState = value == 0 ? STATE_TRAILER : STATE_DATA;
        m_strLine.clear();
        m_bCrSeen = 0;
        return 1;
    }

    int TakeTrailerLine() {
        if (m_strLine.empty()) {
            m_nState = STATE_END;
            if (m_pParser) m_pParser->OnParseFinished();
            return 1;
        }
        m_dwTrailerLength += static_cast<unsigned>(m_strLine.size());
        if (m_dwTrailerLength > CRtHttpHeaderArray::kMaxHeadLength) {
            RT_ERROR_TRACE_THIS(
                "CRtHttpChunkedDecoder::HandleChunkedContent, trailer too long! length="
                << m_dwTrailerLength);
            return 0;
        }
        m_Trailers.ParseHeaderLine(m_strLine.c_str(), nullptr, nullptr);
        m_strLine.clear();
        return 1;
    }

    // The CR LF behind a chunk's data, a byte at a time (aRest: the input from that byte on):
    // the CR may come in one read and the LF in the next.
    int TakeChunkEnd(const char* aRest, size_t aLeft) {
        if (*aRest != (m_bCrSeen ? '\n' : '\r')) {
            RT_ERROR_TRACE_THIS("CRtHttpChunkedDecoder::HandleChunkedContent,*aBuf != '"
                                << (m_bCrSeen ? "\n" : "\r")
                                << "', aBuf=" << CRtString(aRest, std::min<size_t>(aLeft, 256)));
            return 0;
        }
        if (m_bCrSeen) {
            m_bCrSeen = 0;
            m_nState = STATE_SIZE;
        } else {
            m_bCrSeen = 1;
        }
        return 1;
    }

    static int HexDigit(char aChar) {
        if (aChar >= '0' && aChar <= '9') return aChar - '0';
        if (aChar >= 'a' && aChar <= 'f') return aChar - 'a' + 10;
        if (aChar >= 'A' && aChar <= 'F') return aChar - 'A' + 10;
        return -1;
    }

    int m_nState;
    CRtString m_strLine;
    unsigned m_dwRemainder;
    int m_bCrSeen;
    CRtHttpHeaderArray m_Trailers;
    ParserType* m_pParser;
    unsigned m_dwMaxContentLength;
    unsigned m_dwTrailerLength;
};

#endif
