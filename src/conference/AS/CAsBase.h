#ifndef C_AS_BASE_H
#define C_AS_BASE_H

#include "conference/AS/IAsCommand.h"
#include "h/SDKInterfaces/interfaces.h"

class AsScreenDataMgr;
class AsThreadDestopShare;
class CASSharer;

// What every kind of own share does: begin starts a sharer thread, pause and continue toggle
// it, end stops and joins it. Main thread; the sharer deletes its runner directly.
class CAsBase : public IAsCommand {
public:
    CAsBase(CASSharer* aSharer, SHARE_MODE aMode);
    ~CAsBase() override;

    void BeginShare() override;
    void PauseShare() override;
    void EndShare() override;
    void ContinueShare() override;
    void SetShareParam(int aFirst, int aSecond) override;

    AsThreadDestopShare* GetThread() const { return m_AsThread; }
    AsScreenDataMgr* GetScreenDataMgr() const { return m_screenDataMgr; }

protected:
    CASSharer* m_pSink;                // not owned
    AsThreadDestopShare* m_AsThread;   // owned; null while no share runs
    AsScreenDataMgr* m_screenDataMgr;  // owned

private:
    CAsBase(const CAsBase&) = delete;
    CAsBase& operator=(const CAsBase&) = delete;
};

#endif
