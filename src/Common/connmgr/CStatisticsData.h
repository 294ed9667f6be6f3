#ifndef CSTATISTICS_DATA_H
#define CSTATISTICS_DATA_H

#include <cstdint>
#include <list>

#include "util/h/RtString.h"

class CRtIMConnection;

// Byte counters of one provider connection, in all and since the last report, with the totals
// of every record. Not locked: records are made, fed and reported on the provider's thread.
class CStatisticsData {
public:
    explicit CStatisticsData(CRtIMConnection* aConn);
    ~CStatisticsData();

    void SendData(unsigned int aBytes);
    void ReceiveData(unsigned int aBytes);

    // Appends the summary line and one line per live record; restarts the "since" counters.
    static void GenerateMonitorInfo(CRtString& aText);

    static std::list<CStatisticsData*> g_allStatistics;
    static uint32_t g_allSendData;
    static uint32_t g_allRecvData;
    static uint32_t g_lastSendData;
    static uint32_t g_lastRecvData;
    static int64_t g_lastGetTick;

private:
    void GenerateOneMonitorInfo(CRtString& aText);

    uint32_t m_dwAllSend;
    uint32_t m_dwAllRecv;
    uint32_t m_dwLastSend;
    uint32_t m_dwLastRecv;
    CRtIMConnection* m_conn;

    CStatisticsData(const CStatisticsData&) = delete;
    CStatisticsData& operator=(const CStatisticsData&) = delete;
};

#endif
