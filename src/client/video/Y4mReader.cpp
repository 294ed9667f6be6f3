/*
 * Opens a Y4M file, checks its header line and then hands out one raw picture per call, going back
 * to the first when the file ends. open() must succeed before nextFrame() gives anything, because
 * the header's size fixes how many bytes each picture takes. Failures are kept as text that reads
 * on from a file's name.
 */
#include "client/video/Y4mReader.h"

#include <QList>

namespace {

const QByteArray kSignature("YUV4MPEG2");
const QByteArray kFrameMark("FRAME");
// A header line longer than this is not a Y4M header.
const int kMaxLine = 1024;

// "N:D" with both parts positive.
bool ParseRatio(const QByteArray& text, int& numerator, int& denominator) {
    // "30000:1001" gives 30000 and 1001; "30" has one part and is refused.
    const QList<QByteArray> parts = text.split(':');
    if (parts.size() != 2) return false;
    bool numberOk = false, denominatorOk = false;
    numerator = parts[0].toInt(&numberOk);
    denominator = parts[1].toInt(&denominatorOk);
    return numberOk && denominatorOk && numerator > 0 && denominator > 0;
}

bool Is420(const QByteArray& colourSpace) {
    return colourSpace == "420jpeg" || colourSpace == "420paldv" || colourSpace == "420mpeg2" ||
           colourSpace == "420";
}

}  // namespace

bool Y4mReader::fail(const QString& why) {
    m_error = why;
    return false;
}

bool Y4mReader::open(const QString& path) {
    m_file.close();
    m_error.clear();
    // Zero marks a field as not given, so values from an earlier file cannot stand in for ones
    // this header lacks.
    m_width = m_height = m_rateNumerator = m_rateDenominator = 0;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot be read: %1").arg(m_file.errorString()));
    if (!readHeader()) {
        m_file.close();
        return false;
    }
    // Just past the header line, where the loop comes back to.
    m_firstFrame = m_file.pos();
    return true;
}

bool Y4mReader::readLine(QByteArray& line) {
    // One more than the bound leaves room for the line feed. A longer line, or one cut off by the
    // end of the file, comes back without it and is refused.
    line = m_file.readLine(kMaxLine + 1);
    if (!line.endsWith('\n')) return false;
    line.chop(1);
    return true;
}

bool Y4mReader::readHeader() {
    QByteArray line;
    if (!readLine(line) || !line.startsWith(kSignature + ' '))
        return fail(QStringLiteral("is not a YUV4MPEG2 file"));
    QByteArray colourSpace;
    for (const QByteArray& token : line.mid(kSignature.size() + 1).split(' ')) {
        // Two spaces in a row give an empty token, which has no first letter to switch on.
        if (token.isEmpty()) continue;
        const QByteArray value = token.mid(1);
        bool ok = true;
        switch (token[0]) {
            case 'W':
                m_width = value.toInt(&ok);
                break;
            case 'H':
                m_height = value.toInt(&ok);
                break;
            case 'F':
                ok = ParseRatio(value, m_rateNumerator, m_rateDenominator);
                break;
            case 'C':
                colourSpace = value;
                break;
            default:  // interlacing, pixel aspect and extensions do not change the bytes
                break;
        }
        if (!ok) return fail(QStringLiteral("has a bad header field %1").arg(QString(token)));
    }
    // Also catches a header without W or H, whose size is still 0.
    if (m_width <= 0 || m_height <= 0 || m_width > kMaxSide || m_height > kMaxSide)
        return fail(
            QStringLiteral("gives no picture size from 1 to %1 on each side").arg(kMaxSide));
    // The U and V planes have half the width and height, which must come out whole.
    if (m_width % 2 || m_height % 2)
        return fail(QStringLiteral("has pictures of odd width or height (%1 x %2)")
                        .arg(m_width)
                        .arg(m_height));
    // ParseRatio lets only positive parts through, so this means that no F field came. The range
    // check after it multiplies in 64 bits, as a large numerator times 10 would overflow an int.
    if (m_rateNumerator <= 0) return fail(QStringLiteral("gives no frame rate"));
    // Between one picture in ten seconds and as fast as any camera: a rate outside would stall
    // the preview or keep the GUI thread busy with nothing but pictures.
    if (qint64(m_rateNumerator) * 10 < m_rateDenominator ||
        m_rateNumerator > qint64(kMaxRate) * m_rateDenominator)
        return fail(
            QStringLiteral("has a frame rate outside 0.1 to %1 pictures a second").arg(kMaxRate));
    // A header that names no colour space is taken as 4:2:0.
    if (!colourSpace.isEmpty() && !Is420(colourSpace))
        return fail(
            QStringLiteral("has colour space %1, not 8-bit 4:2:0").arg(QString(colourSpace)));
    return true;
}

bool Y4mReader::readFrameAtCurrent(QByteArray& frame) {
    QByteArray mark;
    // The mark may carry parameters after a space, which are ignored.
    if (!readLine(mark) || !(mark == kFrameMark || mark.startsWith(kFrameMark + ' '))) return false;
    // A full Y plane and two quarter-size planes: 640 x 480 takes 460800 bytes.
    const qint64 size = qint64(m_width) * m_height * 3 / 2;
    frame = m_file.read(size);
    // The read comes back short when the file ends inside the picture.
    return frame.size() == size;
}

// A file that ends inside a picture ends, as far as the loop goes, before it.
QByteArray Y4mReader::nextFrame() {
    if (!m_file.isOpen()) return QByteArray();
    QByteArray frame;
    if (readFrameAtCurrent(frame)) return frame;
    // Bytes left over mean the mark itself was wrong, since a short picture would have used up the
    // file. The position reported is the one after the line that was read.
    if (!m_file.atEnd()) {
        m_error = QStringLiteral("has no FRAME mark at byte %1").arg(m_file.pos());
        return QByteArray();
    }
    // Tried once only, so a file with a header and no whole picture ends in an error rather than
    // an endless loop.
    if (m_file.seek(m_firstFrame) && readFrameAtCurrent(frame)) return frame;
    m_error = QStringLiteral("holds no whole picture");
    return QByteArray();
}
