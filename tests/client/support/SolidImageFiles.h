#ifndef SOLIDIMAGEFILES_H
#define SOLIDIMAGEFILES_H

#include <QColor>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

// Writes one-colour PNG files into a temporary folder, so that a test can tell by a pixel which
// image a painted item drew.
class SolidImageFiles {
public:
    QString make(const QString& name, const QColor& colour, int width = 8, int height = 8) {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = m_dir.filePath(name + ".png");
        image.save(path);
        return path;
    }

private:
    QTemporaryDir m_dir;
};

#endif  // SOLIDIMAGEFILES_H
