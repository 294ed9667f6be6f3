#ifndef RT_HTTP_PARSER_T_H
#define RT_HTTP_PARSER_T_H

#include <strings.h>

#include <cstring>
#include <new>
#include <type_traits>

#include "util/h/RtDebug.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtString.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtHttpAtomList.h"
#include "util/network/RtHttpChunkedDecoder.h"
#include "util/network/RtHttpHeaderArray.h"
#include "util/network/RtHttpResponseHead.h"

// Reads one HTTP message, head and body, out of the blocks a channel receives, however the
// bytes are cut: head lines go to the head, the body is collected whole, and the channel is
// told (OnResponseFinished) when the message is complete. A body has a Content-Length, chunked
// coding or, in a response only, neither: then it runs until the peer closes, which the
// channel reports with AnalyseEndOfStream. Heads, header counts and bodies are bounded, so a
// peer can make the parser fail but not grow without end.
// HeadType: a request or response head. ChannelType: anything with OnResponseFinished().
// Lives on its channel's thread.
template <class HeadType, class ChannelType>
class CRtHttpParserT {
public:
    typedef CRtHttpChunkedDecoder<CRtHttpParserT> DecoderType;

    static const unsigned kDefaultMaxBodyLength = 16u << 20;

    CRtHttpParserT(HeadType& aHead, ChannelType* aChannel)
        : m_Head(aHead),
          m_bPrepared(0),
          m_bFinished(0),
          m_dwContentLength(0),
          m_dwContentRead(0),
          m_bNoBody(0),
          m_pChannel(aChannel),
          m_bUntilClose(0),
          m_dwHeadLength(0),
          m_dwMaxBodyLength(kDefaultMaxBodyLength) {
        Clear();
    }

    // Readies the parser and its head for the next message; the no-body flag and the body
    // limit stay.
    void Clear() {
        m_Head.Clear();
        m_strLine.clear();
        CRtString().swap(m_strContent);
        m_bPrepared = 0;
        m_dwContentLength = 0;
        m_dwContentRead = 0;
        m_bFinished = 0;
        m_bUntilClose = 0;
        m_dwHeadLength = 0;
        m_pDecoder = nullptr;
    }

    int IsFinished() const { return m_bFinished; }

    // Takes what belongs to the message from aData, leaving the rest unread: RT_OK when the
    // message is complete, RT_ERROR_PARTIAL_DATA when more must come, RT_ERROR_FAILURE for a
    // malformed or oversized message, RT_ERROR_NOT_IMPLEMENTED for a request in a transfer
    // coding other than chunked, RT_ERROR_OUT_OF_MEMORY without memory. A finished message
    // takes nothing more, so the bytes of a following message stay for the next one.
    RtResult Analyse(CRtMessageBlock& aData) {
        if (m_bFinished) return RT_OK;
        if (!m_Head.HaveAllHeaders()) {
            RtResult rv = ParseHead(aData);
            if (RT_FAILED(rv)) return rv;
            if (!m_Head.HaveAllHeaders()) return RT_ERROR_PARTIAL_DATA;
        }
        return HandleContent(aData);
    }

    // The peer closed the stream: RT_OK when that ends a body that runs to the close (the message
    // is complete now), RT_ERROR_PARTIAL_DATA when the message was cut short or none had begun,
    // RT_ERROR_INVALID_STATE when the message was already complete.
    RtResult AnalyseEndOfStream() {
        if (m_bFinished) return RT_ERROR_INVALID_STATE;
        if (!m_bPrepared || !m_bUntilClose) return RT_ERROR_PARTIAL_DATA;
        Finish();
        return RT_OK;
    }

    // A copy of the complete body for the caller to destroy, or null for an empty body.
    RtResult GetContent(CRtMessageBlock*& aContent) {
        RT_ASSERTE_RETURN(m_bFinished, RT_ERROR_NOT_INITIALIZED);
        aContent = nullptr;
        if (m_strContent.empty()) return RT_OK;
        unsigned size = static_cast<unsigned>(m_strContent.size());
        CRtMessageBlock block(size, m_strContent.data(), CRtMessageBlock::EXTERNAL_DATA, size);
        aContent = block.DuplicateChained();
        return aContent ? RT_OK : RT_ERROR_OUT_OF_MEMORY;
    }

    void OnParseFinished() {
        if (m_pChannel) m_pChannel->OnResponseFinished();
    }

    // Non-zero: messages have no body whatever their heads say (the answer to HEAD).
    void SetNoBody(int aNoBody) { m_bNoBody = aNoBody; }
    int GetNoBody() const { return m_bNoBody; }
    void SetMaxBodyLength(unsigned aMax) { m_dwMaxBodyLength = aMax; }
    unsigned GetMaxBodyLength() const { return m_dwMaxBodyLength; }

private:
    // Only a response may end its body by closing: a request without length has none.
    static const bool kBodyMayRunToClose = std::is_base_of<CRtHttpResponseHead, HeadType>::value;

    // Feeds complete lines to the head until it is complete; bytes behind its blank line stay
    // unread for the body.
    RtResult ParseHead(CRtMessageBlock& aData) {
        for (CRtMessageBlock* mb = &aData; mb; mb = mb->GetNext()) {
            const char* start = mb->GetTopLevelReadPtr();
            unsigned length = mb->GetTopLevelLength();
            unsigned used = 0;
            while (used < length) {
                const char* from = start + used;
                const char* lf = static_cast<const char*>(memchr(from, '\n', length - used));
                unsigned part = lf ? static_cast<unsigned>(lf - from) + 1 : length - used;
                if (m_dwHeadLength + m_strLine.size() + part > CRtHttpHeaderArray::kMaxHeadLength) {
                    RT_ERROR_TRACE_THIS("CRtHttpParserT::ParseHead, head too long! max="
                                        << CRtHttpHeaderArray::kMaxHeadLength);
                    return RT_ERROR_FAILURE;
                }
                m_strLine.append(from, part);
                used += part;
                if (!lf) break;

                size_t size = m_strLine.size();
                if (size < 2 || m_strLine[size - 2] != '\r') {
                    RT_ERROR_TRACE_THIS("CRtHttpParserT::ParseHead, not \"\\r\\n\"!");
                    return RT_ERROR_FAILURE;
                }
                m_dwHeadLength += static_cast<unsigned>(size);
                int parsed = m_Head.ParseLine(m_strLine);
                m_strLine.clear();
                if (!parsed) return RT_ERROR_FAILURE;
                if (m_Head.HaveAllHeaders()) {
                    mb->AdvanceTopLevelReadPtr(used);
                    return RT_OK;
                }
            }
            mb->AdvanceTopLevelReadPtr(used);
        }
        return RT_OK;
    }

    // Decides once per message how its body ends.
    RtResult PrepareContent() {
        m_dwContentLength = 0;
        if (m_bNoBody) return RT_OK;

        CRtString coding;
        const bool coded = m_Head.GetHeader(CRtHttpAtomList::Transfer_Encoding, coding) != 0;
        const bool chunked = coded && strcasecmp(coding.c_str(), "chunked") == 0;
        if (coded && !chunked && !kBodyMayRunToClose) {
            // A request body in a coding we cannot undo has no end we could find: reading it by
            // its Content-Length would take the coded bytes for the next request.
            RT_ERROR_TRACE_THIS(
                "CRtHttpParserT::HandleContent, unknown transfer coding! coding=" << coding);
            return RT_ERROR_NOT_IMPLEMENTED;
        }
        CRtString length;
        if (coded && m_Head.GetHeader(CRtHttpAtomList::Content_Length, length)) {
            // Two ends to one body: a peer in front of us may have read the other, and what
            // we took for body would be its next message, or the other way round.
            RT_ERROR_TRACE_THIS(
                "CRtHttpParserT::HandleContent, both Transfer-Encoding and Content-Length "
                "refused! coding="
                << coding);
            return RT_ERROR_FAILURE;
        }
        if (chunked) {
            DecoderType* decoder = new (std::nothrow) DecoderType(this, m_dwMaxBodyLength);
            if (!decoder) return RT_ERROR_OUT_OF_MEMORY;
            m_pDecoder = decoder;
            m_dwContentLength = static_cast<unsigned>(-1);
            return RT_OK;
        }

        const int contentLength = m_Head.GetContentLength();
        if (contentLength < -1) {
            RT_ERROR_TRACE_THIS("CRtHttpParserT::HandleContent, invalid Content-Length!");
            return RT_ERROR_FAILURE;
        }
        if (contentLength == -1) {
            m_bUntilClose = kBodyMayRunToClose;
            return RT_OK;
        }
        if (static_cast<unsigned>(contentLength) > m_dwMaxBodyLength) {
            RT_ERROR_TRACE_THIS("CRtHttpParserT::HandleContent, content too long! length="
                                << contentLength << " max=" << m_dwMaxBodyLength);
            return RT_ERROR_FAILURE;
        }
        m_dwContentLength = static_cast<unsigned>(contentLength);
        return RT_OK;
    }

    RtResult HandleContent(CRtMessageBlock& aData) {
        if (!m_bPrepared) {
            RtResult rv = PrepareContent();
            if (RT_FAILED(rv)) return rv;
            m_bPrepared = 1;
        }

        for (CRtMessageBlock* mb = &aData; mb; mb = mb->GetNext()) {
            unsigned length = mb->GetTopLevelLength();
            if (length == 0) continue;
            const char* data = mb->GetTopLevelReadPtr();
            if (m_pDecoder) {
                unsigned consumed = 0;
                if (!m_pDecoder->HandleChunkedContent(data, length, m_strContent, consumed))
                    return RT_ERROR_FAILURE;
                mb->AdvanceTopLevelReadPtr(consumed);
                if (m_pDecoder->ReachedEOF()) break;
            } else if (m_bUntilClose) {
                if (m_strContent.size() + length > m_dwMaxBodyLength) {
                    RT_ERROR_TRACE_THIS("CRtHttpParserT::HandleContent, content too long! max="
                                        << m_dwMaxBodyLength);
                    return RT_ERROR_FAILURE;
                }
                m_strContent.append(data, length);
                m_dwContentRead += length;
                mb->AdvanceTopLevelReadPtr(length);
            } else {
                unsigned need = m_dwContentLength - m_dwContentRead;
                unsigned take = length < need ? length : need;
                m_strContent.append(data, take);
                m_dwContentRead += take;
                mb->AdvanceTopLevelReadPtr(take);
                if (m_dwContentRead == m_dwContentLength && !kBodyMayRunToClose) {
                    // A request ends at its length: what follows is the next request.
                    break;
                }
                if (length > need) {
                    // What is left belongs to whatever follows the message.
                    RT_WARNING_TRACE_THIS("CRtHttpParserT::HandleContent, m_dwContentRead="
                                          << m_dwContentRead - take + length
                                          << " > m_dwContentLength=" << m_dwContentLength);
                    break;
                }
            }
        }

        bool complete = m_pDecoder ? m_pDecoder->ReachedEOF() != 0
                                   : !m_bUntilClose && m_dwContentRead == m_dwContentLength;
        if (!complete) return RT_ERROR_PARTIAL_DATA;
        Finish();
        return RT_OK;
    }

    void Finish() {
        m_bFinished = 1;
        OnParseFinished();
    }

    HeadType& m_Head;
    CRtString m_strLine;
    CRtAutoPtr<DecoderType> m_pDecoder;
    int m_bPrepared;
    int m_bFinished;
    CRtString m_strContent;
    unsigned m_dwContentLength;
    unsigned m_dwContentRead;
    int m_bNoBody;
    ChannelType* m_pChannel;
    int m_bUntilClose;
    unsigned m_dwHeadLength;
    unsigned m_dwMaxBodyLength;

    CRtHttpParserT(const CRtHttpParserT&) = delete;
    CRtHttpParserT& operator=(const CRtHttpParserT&) = delete;
};

#endif
