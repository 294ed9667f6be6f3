/*
 * Describes a shared H.264 picture in one packet. The sender builds it with the full constructor
 * and calls Encode; the receiver starts from the default one, calls Decode and reads the getters.
 * CAsMgr hands a received one to the browser still encoded, as it does with the screen-data
 * packets.
 */
#ifndef C_AS_FLASH_HEAD_264_PDU_H
#define C_AS_FLASH_HEAD_264_PDU_H

#include "conference/AS/CAsPduBase.h"

// PDU 114: the header of a shared screen's H.264 stream, its picture size and two values for
// the decoder's set-up.
class CAsFlashHead264Pdu : public CAsPduBase {
public:
    CAsFlashHead264Pdu() = default;
    // Width and height are the third and fourth values in the stream, after aFirst and aSecond.
    CAsFlashHead264Pdu(int aFirst, int aSecond, int aWidth, int aHeight, int aThird,
                       const CRtString& aText)
        : CAsPduBase(AS_PDU_FLASH_HEAD_264),
          m_first(aFirst),
          m_second(aSecond),
          m_width(aWidth),
          m_height(aHeight),
          m_third(aThird),
          m_text(aText) {}

    bool Encode(CRtString& aOut) const;
    bool Decode(const unsigned char* aData, unsigned int aLength);

    int GetFirst() const { return m_first; }
    int GetSecond() const { return m_second; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetThird() const { return m_third; }
    const CRtString& GetText() const { return m_text; }

private:
    int m_first = 0;
    int m_second = 0;
    int m_width = 0;
    int m_height = 0;
    int m_third = 0;
    CRtString m_text;
};

#endif
