#ifndef CLIENT_DS_CMYDOCVIEWLABEL_H
#define CLIENT_DS_CMYDOCVIEWLABEL_H

#include <QLabel>
#include <QList>
#include <QMutex>
#include <QPixmap>

namespace bvkconf {
class CBrenAntBase;
}

// The current page: its picture at display size as the label's pixmap, and over it the
// page's annotations drawn anew on every paint. Saving draws them onto the picture at its
// own resolution. The annotation list belongs to a page of the view's model; this widget only
// points at it. GUI thread only; m_atnMutex keeps a paint or a save from running while the
// list is replaced, and painting and saving never wait for it.
class CMyDocViewLabel : public QLabel {
    Q_OBJECT

public:
    explicit CMyDocViewLabel(QWidget* parent = nullptr);

    // Null clears; schedules a repaint.
    void SetAtn(QList<bvkconf::CBrenAntBase*>* annotations);
    QList<bvkconf::CBrenAntBase*>* GetAtn() const { return m_annotations; }
    // Page units per displayed pixel.
    void SetScale(float scale) { m_fScale = scale; }
    float GetScale() const { return m_fScale; }
    void SetAngle(int angle) { m_nAngle = angle; }
    void SetPageSize(int width, int height);
    void SetType(int type) { m_nType = type; }
    // The picture at its own resolution and its page units per pixel.
    void SetSrcPixmap(const QPixmap& pixmap, float fSrcScale);
    const QPixmap& GetSrcPixmap() const { return m_srcPixmap; }
    float GetSrcScale() const { return m_fSrcScale; }
    // False when nothing was written (busy, or the file could not be written).
    bool SaveFile(const QString& fileName);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawAnnotations(QPainter* painter, float scale);

    QMutex m_atnMutex;
    int m_nAngle = 0;
    float m_fScale = 1.0f;
    int m_nPageWidth = 0;
    int m_nPageHeight = 0;
    int m_nType = 1;
    QPixmap m_srcPixmap;
    float m_fSrcScale = 1.0f;
    QList<bvkconf::CBrenAntBase*>* m_annotations = nullptr;  // guarded by m_atnMutex; not owned
};

#endif
