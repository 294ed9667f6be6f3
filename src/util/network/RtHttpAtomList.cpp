#include "util/network/RtHttpAtomList.h"

#include <cstring>

#include "util/h/RtDebug.h"
#include "util/network/RtHttpText.h"
#include "util/network/RtTrimString.h"

#define RT_HTTP_DEFINE_ATOM(member, text) const CRtHttpAtom CRtHttpAtomList::member(text);
RT_HTTP_HEADER_ATOMS(RT_HTTP_DEFINE_ATOM)
RT_HTTP_METHOD_ATOMS(RT_HTTP_DEFINE_ATOM)
#undef RT_HTTP_DEFINE_ATOM

namespace {
#define RT_HTTP_ATOM_ADDRESS(member, text) &CRtHttpAtomList::member,
const CRtHttpAtom* const kHeaderAtoms[] = {RT_HTTP_HEADER_ATOMS(RT_HTTP_ATOM_ADDRESS)};
const CRtHttpAtom* const kMethodAtoms[] = {RT_HTTP_METHOD_ATOMS(RT_HTTP_ATOM_ADDRESS)};
#undef RT_HTTP_ATOM_ADDRESS
}  // namespace

CRtHttpAtomList* CRtHttpAtomList::Instance() { return CRtSingletonT<CRtHttpAtomList>::Instance(); }

CRtHttpAtomList::CRtHttpAtomList() : m_bTableCreated(0) {
    RT_INFO_TRACE_THIS("CRtHttpAtomList::CRtHttpAtomList");
}

CRtHttpAtomList::~CRtHttpAtomList() {}

bool CRtHttpAtomList::IsMethod(const CRtHttpAtom& aAtom) {
    for (const CRtHttpAtom* method : kMethodAtoms) {
        if (*method == aAtom) return true;
    }
    return false;
}

void CRtHttpAtomList::CreateAtomTable() {
    CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
    CreateAtomTable_l();
}

void CRtHttpAtomList::CreateAtomTable_l() {
    if (m_bTableCreated) return;
    for (const CRtHttpAtom* atom : kHeaderAtoms) m_Atoms.insert(*atom);
    for (const CRtHttpAtom* atom : kMethodAtoms) m_Atoms.insert(*atom);
    m_bTableCreated = 1;
}

CRtHttpAtom CRtHttpAtomList::ResolveAtom(const CRtString& aName, int aCreate) {
    CRtString strValue(aName);
    TrimString(strValue, CRtIsSpace());
    RT_ASSERTE_RETURN(!strValue.empty(), CRtHttpAtom());

    // A NUL would cut the name short of what the caller meant.
    if (RtHttpHasLineBreak(strValue)) {
        RT_ERROR_TRACE_THIS("CRtHttpAtomList::ResolveAtom, line break in name! length="
                            << static_cast<unsigned>(strValue.size()));
        return CRtHttpAtom();
    }

    CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
    CreateAtomTable_l();
    std::set<CRtHttpAtom>::const_iterator found = m_Atoms.find(CRtHttpAtom(strValue.c_str()));
    if (found != m_Atoms.end()) return *found;
    if (!aCreate) return CRtHttpAtom();

    std::unique_ptr<char[]> text(new char[strValue.size() + 1]);
    memcpy(text.get(), strValue.c_str(), strValue.size() + 1);
    CRtHttpAtom atom(text.get());
    m_InternedNames.push_back(std::move(text));
    m_Atoms.insert(atom);
    return atom;
}
