#ifndef AS_SCREEN_DATA_MGR_H
#define AS_SCREEN_DATA_MGR_H

#include "h/SDKInterfaces/interfaces.h"

class CAsMgrData;

// A share's way to the sharing channel. The library captures no screen, so nothing feeds its
// senders; the share keeps it for a screen source to come. Main thread.
class AsScreenDataMgr {
public:
    explicit AsScreenDataMgr(SHARE_MODE aMode) : m_mode(aMode) {}
    ~AsScreenDataMgr();

    // A null data layer keeps the one set before.
    void SetSourceData(CAsMgrData* aSourceData);
    int Initialize() { return 0; }
    void SetShareParam(int aFirst, int aSecond) {
        m_first = aFirst;
        m_second = aSecond;
    }
    int SendScreenInfo(unsigned int aFlag, unsigned int aLength, unsigned char* aData);
    int SendScreenAsfData(unsigned int aFlag, unsigned int aLength, unsigned char* aData);

    SHARE_MODE GetMode() const { return m_mode; }
    int GetFirstParam() const { return m_first; }
    int GetSecondParam() const { return m_second; }

private:
    CAsMgrData* m_SourceData = nullptr;  // not owned
    int m_first = 0;
    SHARE_MODE m_mode;
    int m_second = 0;
};

#endif
