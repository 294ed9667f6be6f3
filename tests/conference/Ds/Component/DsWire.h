#ifndef DS_WIRE_H
#define DS_WIRE_H

#include <string>

// Document-sharing PDUs written from their byte layouts (little-endian), to compare what a
// component sends with what the wire must carry.
namespace dswire {

using Bytes = std::string;

inline Bytes U8(unsigned value) { return Bytes(1, static_cast<char>(value)); }
inline Bytes U16(unsigned value) { return U8(value) + U8(value >> 8); }
inline Bytes U32(unsigned value) { return U16(value) + U16(value >> 16); }
inline Bytes Header(unsigned type, unsigned node) { return U8(2) + U16(type) + U32(node); }

// PDU 40; the type and title follow only for actions 1 and 2.
inline Bytes Document(unsigned action, unsigned node, unsigned doc, unsigned param,
                      unsigned pages = 0, int type = -1, const Bytes& title = Bytes()) {
    Bytes out =
        Header(40, node) + U8(action) + U32(doc) + U32(param) + U32(pages) + U32(0) + U32(0);
    if (type >= 0) out += U32(static_cast<unsigned>(type)) + U32(title.size()) + title;
    return out;
}

// The 28-byte page record; a page without a second data block names none.
inline Bytes PageRecord(unsigned page, unsigned block, unsigned width, unsigned height,
                        unsigned devices, unsigned pptBlock = 0xFFFFFFFF) {
    return U32(page) + U32(block) + U32(width) + U32(height) + U32(0) + U32(devices) +
           U32(pptBlock);
}

// PDU 41 with its dependent data.
inline Bytes Page(unsigned action, unsigned node, unsigned page, unsigned block, unsigned doc,
                  unsigned width, unsigned height, const Bytes& depends) {
    return Header(41, node) + U8(action) + U32(page) + U32(block) + U32(doc) + U32(width) +
           U32(height) + U32(0) + U32(0) + U32(0) + U32(0) + U32(depends.size()) + depends;
}

// PDU 24's fixed fields.
inline Bytes Annotation(unsigned action, unsigned page, unsigned doc, unsigned id, unsigned node,
                        unsigned type, unsigned param) {
    return Header(24, 0) + U8(action) + U32(page) + U32(doc) + U32(id) + U32(node) + U32(type) +
           U32(param);
}

// PDU 43.
inline Bytes Sync(unsigned action, unsigned doc, unsigned page, int angle, int zoom,
                  unsigned valueA, unsigned pageType, const Bytes& depends = Bytes()) {
    return Header(43, 0) + U8(action) + U32(doc) + U32(page) + U32(static_cast<unsigned>(angle)) +
           U32(static_cast<unsigned>(zoom)) + U32(0) + U32(0) + U32(valueA) + U32(0) + U32(0) +
           U32(pageType) + U32(depends.size()) + depends;
}

// PDU 21 carrying records.
inline Bytes Enrol(unsigned dataType, unsigned attention, const Bytes& info) {
    return Header(21, 0) + U8(dataType) + U8(attention) + U32(0) + U32(0) + U32(info.size()) + info;
}

}  // namespace dswire

#endif
