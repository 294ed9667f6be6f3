#ifndef Y4MREADER_H
#define Y4MREADER_H

#include <QByteArray>
#include <QFile>
#include <QString>

// Reads the pictures of a YUV4MPEG2 file ("Y4M") one after the other, in a loop: after the
// last picture the first comes again. Only 8-bit 4:2:0 pictures of even width and height are
// read (colour spaces "420jpeg", "420paldv", "420mpeg2", "420", or none given), each held as
// its Y plane followed by its U and V planes. The stream header must name the width, the
// height and the frame rate. Not thread-safe; one owner.
class Y4mReader {
public:
    // Larger pictures than any camera gives are refused, so a file cannot make us hold more.
    static constexpr int kMaxSide = 4096;
    static constexpr int kMaxRate = 240;

    // Opens the file and reads its header; error() tells why when it fails.
    bool open(const QString& path);
    // The next picture, width() * height() * 3 / 2 bytes; empty when the file gives none (see
    // error()).
    QByteArray nextFrame();

    int width() const { return m_width; }
    int height() const { return m_height; }
    // The frame rate as the file gives it: rateNumerator() pictures per rateDenominator()
    // seconds.
    int rateNumerator() const { return m_rateNumerator; }
    int rateDenominator() const { return m_rateDenominator; }
    QString error() const { return m_error; }

private:
    bool fail(const QString& why);
    bool readHeader();
    // One header line up to its line feed, without it; false when none ends within the bound.
    bool readLine(QByteArray& line);
    bool readFrameAtCurrent(QByteArray& frame);

    QFile m_file;
    qint64 m_firstFrame = 0;
    int m_width = 0;
    int m_height = 0;
    int m_rateNumerator = 0;
    int m_rateDenominator = 0;
    QString m_error;
};

#endif  // Y4MREADER_H
