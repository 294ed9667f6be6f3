#ifndef CCONF_DATA_H
#define CCONF_DATA_H

#include <string>
#include <vector>

#include "h/SDKInterfaces/IConfData.h"

// The conference's participant records, owned here and matched by node identifier, so that
// a record's index byte and virtual address never make a second entry. Lives on the
// library's main thread and takes no lock.
class CConfData : public IConfData {
public:
    CConfData() {}
    ~CConfData() override;

    void ClearAllRosterInfo() override;
    void GetRosterInfo(unsigned long aUserId, CBrenRosterInfo& aInfo) override;
    void UpdateCBrenRosterInfo(const CBrenRosterInfo& aInfo, UpdateRosterInfoType aType) override;
    const char* GetUserInfoXml() override;
    bool GetHostInfo(CBrenRosterInfo& aInfo) override;
    bool HaveH323() override;

    // The UTF-8 form of a UTF-16 name, cut on a whole character at this many bytes.
    enum { kMaxNameBytes = 255 };
    enum { ROLE_H323 = 0x4u };

private:
    // The index of the first record with aNodeId's node identifier, or -1.
    int FindCBrenRosterInfoIndex(const CBrenSID& aNodeId) const;

    std::vector<CBrenRosterInfo*> m_VectorRosterList;
    std::string m_userInfoXml;

    CConfData(const CConfData&) = delete;
    CConfData& operator=(const CConfData&) = delete;
};

#endif
