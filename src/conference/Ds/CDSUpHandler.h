#ifndef CDS_UP_HANDLER_H
#define CDS_UP_HANDLER_H

class CBrenRosterInfo;
class CDSCmdBase;
class CRtString;

// A node of the document model's chain: page, document, document manager, component. Every
// operation passes the call to the node above; only the component at the top does the work,
// so a chain that ends without it answers 10001 (and no roster record). Used on the library's
// main thread.
class CDSUpHandler {
public:
    explicit CDSUpHandler(CDSUpHandler* up = nullptr) : m_pUpHandler(up) {}
    virtual ~CDSUpHandler() {}

    virtual CBrenRosterInfo* GetDsRosterInfo();
    virtual int SendData(unsigned len, unsigned char* data);
    virtual int OnCommand(CDSCmdBase* command);
    virtual int GetOption(unsigned option, void* value);
    virtual int EncryptData(unsigned char* in, unsigned inLen, unsigned char* out,
                            unsigned& outLen);
    virtual int DecryptData(unsigned char* in, unsigned inLen, unsigned char* out,
                            unsigned& outLen);
    virtual int SetFirstShareData(unsigned file, unsigned block);
    virtual int AllocFileHandle(unsigned& file, const CRtString& name, unsigned blockSize,
                                unsigned blockCount);
    virtual int SendShareData(unsigned file, unsigned block, unsigned len, unsigned char* data,
                              int forceToServer);
    virtual int RetrieveShareData(unsigned file, unsigned firstBlock, unsigned blockCount,
                                  int privilege, int flag);
    virtual int CancelAllShareData(unsigned file);
    virtual int CancelAllRetriveData(unsigned file, int dropCache);

    void SetUpHandler(CDSUpHandler* up) { m_pUpHandler = up; }

protected:
    CDSUpHandler* m_pUpHandler;  // borrowed; null at the top
};

#endif
