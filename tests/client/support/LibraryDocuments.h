/*
 * Builds document, page and annotation commands and hands each to the client's sink on the fake
 * library's thread. The helpers that send something go through one function, which posts the work
 * and drains the queue, so a call returns once the sink has handled it. The commands are locals of
 * the posted work and exist only during that call.
 */
#ifndef LIBRARY_DOCUMENTS_H
#define LIBRARY_DOCUMENTS_H

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>

#include "client/fakesdk/FakeSdk.h"
#include "conference/Annotation/BrenAnnotation.h"
#include "conference/Ds/CDSCmdNewAnt.h"
#include "conference/Ds/CDSCmdNewDoc.h"
#include "conference/Ds/CDSCmdNewPage.h"
#include "conference/Ds/CDSCmdPageData.h"
#include "conference/Ds/CDSCmdSwitchPage.h"

// Another participant's shared documents as the library reports them over the fake library:
// each command built and handed to the client's sink on the library's thread, and waited for
// there.
namespace LibraryDocuments {

inline void Deliver(std::function<void(IDsSink*)> build) {
    IDsSink* sink = FakeSdk::Sinks().ds;
    FakeSdk::Post([sink, build] { build(sink); });
    FakeSdk::Drain();
}

inline void NewDoc(unsigned id, int type, const char* title) {
    // The lambda captures title as a pointer, not its text; the wait in Deliver keeps the caller's
    // string alive long enough.
    Deliver([=](IDsSink* sink) {
        CDSCmdNewDoc cmd;
        cmd.Init(id, title, 2);
        cmd.SetDocType(type);
        sink->OnCommend(&cmd);
    });
}

inline void NewPage(unsigned doc, int type, unsigned page, unsigned width, unsigned height) {
    Deliver([=](IDsSink* sink) {
        CDSCmdNewPage cmd;
        cmd.Init(doc, page, width, height);
        cmd.SetDocType(type);
        sink->OnCommend(&cmd);
    });
}

inline void SwitchPage(unsigned doc, int type, unsigned page) {
    Deliver([=](IDsSink* sink) {
        CDSCmdSwitchPage cmd;
        cmd.Init(doc, page);
        cmd.SetDocType(type);
        sink->OnCommend(&cmd);
    });
}

inline void PageData(unsigned doc, unsigned page, const QByteArray& picture, unsigned width,
                     unsigned height) {
    Deliver([=](IDsSink* sink) {
        // Captured values are const in the lambda and Init takes a non-const pointer; data() on
        // this copy detaches it, leaving the caller's bytes alone.
        QByteArray bytes = picture;
        CDSCmdPageData cmd;
        cmd.Init(doc, page, bytes.size(), reinterpret_cast<unsigned char*>(bytes.data()), width,
                 height);
        cmd.SetDocType(3);
        cmd.SetPictureType(5);
        sink->OnCommend(&cmd);
    });
}

inline void Annotate(unsigned doc, int type, unsigned page,
                     std::function<bvkconf::CBrenAntBase*()> make) {
    Deliver([=](IDsSink* sink) {
        // make runs on the library's thread and must return a new object, which is deleted here.
        // It is declared before cmd, so it outlives the command that was given its raw pointer.
        std::unique_ptr<bvkconf::CBrenAntBase> annotation(make());
        CDSCmdNewAnt cmd;
        cmd.Init(doc, page, annotation.get());
        cmd.SetDocType(type);
        sink->OnCommend(&cmd);
    });
}

inline bvkconf::CBrenAntBase* Rect(unsigned id, int left, int top, int right, int bottom,
                                   unsigned colour) {
    auto* rect = new bvkconf::CBrenAntRect;
    rect->SetAtnType(bvkconf::ANT_TYPE_RECT);
    rect->SetAtnObjectID(id);
    rect->SetLineColor(colour);
    rect->SetLineWidth(3);
    // Two opposite corners describe the rectangle: 10, 20, 110, 80 gives the points (10, 20) and
    // (110, 80).
    rect->AddPoint({left, top});
    rect->AddPoint({right, bottom});
    return rect;
}

// A page picture: a pale page with a dark title bar, in a colour of its own per page.
inline QByteArray Jpeg(int width, int height, QColor paper) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(paper);
    QPainter painter(&image);
    painter.fillRect(0, 0, width, height / 10, QColor(40, 60, 90));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG is lossy, so a decoded page has colours close to paper, not necessarily equal to it.
    image.save(&buffer, "JPG", 95);
    return bytes;
}

}  // namespace LibraryDocuments

#endif
