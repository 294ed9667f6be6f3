#ifndef C_CONF_SD_SESSION_H
#define C_CONF_SD_SESSION_H

#include <atomic>

#include "h/sharedata/ISDFileService.h"
#include "util/confcli/CConfSession.h"
#include "util/h/Function.h"
#include "util/h/RtMessageBlock.h"

// The session of the kinds that move files and pages through the conference's shared-data
// group: it checks its state, brings each share, retrieve and cancel onto the conference's
// thread, ciphers block data when asked to, and hands the request to the group's file
// service. Confirmations come back through the conference, by the session's user id.
//
// Lives on the conference's thread: the file service is only ever called there. The share,
// retrieve and cancel operations may be called from any thread (they are posted there);
// OpenWithShareSink, AllocFileHandle, ResendShareData and the options run on the caller's
// thread, which for the components is the conference's own.
class CConfSDSession : public CConfSession {
public:
    enum { OPT_SHARE_DATA_ENCRYPT = 4356, kMaxBlockRange = 65536 };

    CConfSDSession(CConference& aConference, const CSessionKey& aKey);
    ~CConfSDSession() override;

    int SetOption(unsigned int aOptType, void* aValue) override;
    int GetOption(unsigned int aOptType, void* aValue) override;
    int NeedSharedata() override { return 1; }

    // IShareData
    int OpenWithShareSink(IShareDataSink* aSink) override;
    int AllocFileHandle(unsigned int& aFileHandle, const CRtString& aFileName,
                        unsigned int aBegBlockId, unsigned int aBlockNum) override;
    int SendShareData(unsigned int aFileHandle, unsigned int aBlockHandle, unsigned int aLength,
                      unsigned char* aData, int aForce2Server) override;
    int ResendShareData(unsigned int aFileHandle, unsigned int aBlockHandle) override;
    int SetFirstShareData(unsigned int aFileHandle, unsigned int aBlockHandle) override;
    int CancelShareData(unsigned int aFileHandle, unsigned int aStartBlockHandle,
                        unsigned int aNumberBlock) override;
    int CancelAllShareData(unsigned int aFileHandle) override;
    int RetrieveShareData(unsigned int aFileHandle, unsigned int aStartBlockHandle,
                          unsigned int aNumberBlock, RetrivePriviledge aPriviledge,
                          int aLast) override;
    int CancelRetriveData(unsigned int aFileHandle, unsigned int aStartBlockHandle,
                          unsigned int aNumberBlock, int aRemoveCache) override;
    int CancelAllRetriveData(unsigned int aFileHandle, int aRemoveCache) override;

    // IShareDataSink: the conference's calls, on the thread the file service confirms on.
    void OnSendShareDataConfirm(unsigned int aFileHandle, unsigned int aBlockHandle,
                                int aResult) override;
    void OnRetrieveShareDataConfirm(unsigned int aFileHandle, unsigned int aBlockHandle,
                                    unsigned int aLength, unsigned char* aData) override;

protected:
    void SessClearData() override;

private:
    enum Entry { ENTRY_REFUSED, ENTRY_HERE, ENTRY_POST };
    // The checks every posted operation starts with; aResult holds the refusal's code.
    Entry CheckEntry(int& aResult);
    int Post(Function::Functor* aCall);
    // True when the operation runs here and now; otherwise aResult holds the refusal's code or
    // the result of posting aMethod with aArgs to the conference's thread.
    template <class Method, class... Args>
    bool RunsHere(int& aResult, Method aMethod, Args... aArgs);
    int SendShareData_Async(unsigned int aFileHandle, unsigned int aBlockHandle, int aForce2Server,
                            CRtMessageBlock* aData);
    int SendShareData_i(unsigned int aFileHandle, unsigned int aBlockHandle, unsigned int aLength,
                        unsigned char* aData, int aForce2Server);
    // Null while the session has no conference or the conference no group.
    CRtAutoPtr<ISDFileService> FileService() const;

    IShareDataSink* m_dataSink;  // not owned; the component's
    std::atomic<int> m_shareEncrypt;
};

#endif
