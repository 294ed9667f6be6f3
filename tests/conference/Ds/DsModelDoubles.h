#ifndef DS_MODEL_DOUBLES_H
#define DS_MODEL_DOUBLES_H

#include <vector>

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "conference/Annotation/AnnotationWire.h"
#include "conference/Annotation/BrenAnnotation.h"
#include "conference/Ds/CDSCmdNewAnt.h"
#include "conference/Ds/CDSCmdRemoveAnt.h"
#include "conference/Ds/CDSUpHandler.h"

// Stand-ins for the document model's neighbours: the top of the chain, annotations to put on a
// page, an object that counts its lives, and the annotation PDU a page sends.
namespace dsmodel {

using annotationwire::Bytes;
using annotationwire::U16;
using annotationwire::U32;
using annotationwire::operator+=;
using annotationwire::U8;

// The top of a chain, as the component is: records what reaches it.
class RecordingTop : public CDSUpHandler {
public:
    explicit RecordingTop(unsigned localNode) { m_Roster.SetUserId(CBrenSID(localNode)); }
    CBrenRosterInfo* GetDsRosterInfo() override { return &m_Roster; }
    int SendData(unsigned len, unsigned char* data) override {
        sent.emplace_back(data, data + len);
        return 0;
    }
    int OnCommand(CDSCmdBase* command) override {
        kinds.push_back(command->GetCmdType());
        if (auto* remove = dynamic_cast<CDSCmdRemoveAnt*>(command))
            removed.push_back(remove->m_dwAntID);
        if (auto* add = dynamic_cast<CDSCmdNewAnt*>(command)) {
            auto* annotation = static_cast<bvkconf::CBrenAntBase*>(add->m_pAnnotation);
            added.push_back(annotation->GetAtnObjectID());
        }
        return 0;
    }
    int SendShareData(unsigned file, unsigned block, unsigned len, unsigned char*, int) override {
        return static_cast<int>(file + block + len);
    }

    std::vector<Bytes> sent;
    std::vector<int> kinds;
    std::vector<unsigned> removed;
    std::vector<unsigned> added;

private:
    CBrenRosterInfo m_Roster;
};

inline bvkconf::CBrenAntBase* AnnotationOf(int type, unsigned id, unsigned user) {
    bvkconf::CBrenAntBase* annotation =
        type == bvkconf::ANT_TYPE_POINTER
            ? static_cast<bvkconf::CBrenAntBase*>(new bvkconf::CBrenAntPointer)
            : new bvkconf::CBrenAntLine;
    annotation->SetAtnObjectID(id);
    annotation->SetID(id);
    annotation->SetUserID(user);
    return annotation;
}

// Counts the live objects of a class, to see what a removal deleted.
class Counted : public CDSObjBase {
public:
    explicit Counted(unsigned id) {
        SetID(id);
        ++alive;
    }
    ~Counted() override { --alive; }
    static inline int alive = 0;
};

inline Bytes AnnotationPdu(unsigned char action, unsigned page, unsigned doc, unsigned node) {
    Bytes out = U8(2);
    out += U16(24);
    out += U32(0);
    out += U8(action);
    out += U32(page);
    out += U32(doc);
    out += U32(0);
    out += U32(node);
    out += U32(0);
    out += U32(1);
    return out;
}

}  // namespace dsmodel

#endif
