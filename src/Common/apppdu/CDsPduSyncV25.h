/*
 * Holds a page's view state, either to be sent or as received. A sender gives the action,
 * document, page and value A to the full constructor and the rest to the setters before
 * serializing; a receiver starts from the default constructor and lets SerializeFromArchive fill
 * the fields.
 */
#ifndef CDS_PDU_SYNC_V25_H
#define CDS_PDU_SYNC_V25_H

#include "Common/apppdu/CDsPduBase.h"
#include "Common/apppdu/CDsPduDataBlock.h"
#include "Common/apppdu/tagCmdPageChange.h"

// Type 43: page synchronisation (rotation, zoom, scrolling, page type), with an optional step
// record as depends data.
class CDsPduSyncV25 : public CDsPduBase {
public:
    CDsPduSyncV25();
    CDsPduSyncV25(unsigned char action, unsigned int documentId, unsigned int pageNo,
                  unsigned int valueA);

    int SerializeToArchive(CEMArchive& ar) override;
    int SerializeFromArchive(CEMArchive& ar) override;

    unsigned char GetAction() const { return m_byAction; }
    unsigned int GetDocumentID() const { return m_dwDocumentID; }
    unsigned int GetPageNo() const { return m_dwPageNo; }
    int GetAngle() const { return m_nAngle; }
    int GetZoomFactor() const { return m_nZoomFactor; }
    void SetAngle(unsigned int angle) { m_nAngle = static_cast<int>(angle); }
    void SetZoomFactor(int zoom) { m_nZoomFactor = zoom; }
    void SetHScrollBar(unsigned int position) { m_dwHScrollBar = position; }
    void SetVScrollBar(unsigned int position) { m_dwVScrollBar = position; }
    void SetPageType(unsigned int type) { m_dwPageType = type; }
    void SetDependsDataInfo(unsigned char* data, unsigned int length, int copy);
    // The step record, or null when the depends data is too short to hold one.
    tagCmdPageChange* GetDependsData() const;
    // Can be above 0 while GetDependsData gives null, for instance with 5 bytes stored.
    unsigned int GetDependsDataLength() const { return m_DependsData.GetLength(); }

private:
    unsigned char m_byAction;
    unsigned int m_dwDocumentID;
    unsigned int m_dwPageNo;
    int m_nAngle;
    int m_nZoomFactor;
    unsigned int m_dwHScrollBar;
    unsigned int m_dwVScrollBar;
    // Value A comes from the constructor. Values B and C start at 0 and have no setter, so only a
    // read gives them another value.
    unsigned int m_dwValueA;
    unsigned int m_dwValueB;
    unsigned int m_dwValueC;
    unsigned int m_dwPageType;
    CDsPduDataBlock m_DependsData;
};

#endif
