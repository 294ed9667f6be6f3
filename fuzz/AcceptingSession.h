/*
 * Implements a session client whose calls return a constant at once: they read no argument, keep
 * no state and call no sink back. Enrolling here therefore brings no confirmation, so a harness
 * has to call the component's own callbacks, such as OnEnrollConfirm and then OnReceiveData. A
 * target that must see a call derives from the class and overrides just that one.
 */
#ifndef ACCEPTING_SESSION_H
#define ACCEPTING_SESSION_H

#include "util/confcli/ISessionClient.h"

// A session that takes everything and answers 0: the fuzz targets drive a component's receive
// path and watch nothing the component sends.
class AcceptingSession : public ISessionClient {
public:
    // The count is a constant 1 and nothing here deletes the object, so its lifetime belongs to
    // whoever made it. It can live on the stack, provided it is declared before the component that
    // uses it and so outlives it.
    uint32_t AddReference() override { return 1; }
    uint32_t ReleaseReference() override { return 1; }
    // The sink is dropped; a subclass that delivers through it must store it here.
    int OpenWith(ISessionClientSink*) override { return 0; }
    int Enroll(unsigned int, const CBrenResource*, const CSessRosterInfo&, unsigned int) override {
        return 0;
    }
    int Detach(int) override { return 0; }
    int UpdateResource(unsigned int, CUpdateResource*) override { return 0; }
    int UpdateChannel(unsigned int, const CUpdateChannel*) override { return 0; }
    int UpdateRoster(const CSessRosterInfo&) override { return 0; }
    int SetUseStatus(unsigned int, unsigned int, const CBrenSID&, const CBrenSID&) override {
        return 0;
    }
    // The bytes are neither read, kept nor freed, so the buffer stays the caller's.
    int SendData(const CBrenSID&, DATA_Priority, unsigned int, unsigned int,
                 unsigned char*) override {
        return 0;
    }
    int SetOption(unsigned int, void*) override { return 0; }
    // Answers 0 without writing through the pointer, so the caller's variable keeps the value it
    // had before the call.
    int GetOption(unsigned int, void*) override { return 0; }
    // Output buffer and length stay as the caller set them; no bytes are copied across, here or in
    // DecryptData.
    int EncryptData(unsigned char*, unsigned int, unsigned char*, unsigned int&) override {
        return 0;
    }
    int DecryptData(unsigned char*, unsigned int, unsigned char*, unsigned int&) override {
        return 0;
    }
    int QueryUserID(const CBrenSID&) override { return 0; }
    int OpenWithShareSink(IShareDataSink*) override { return 0; }
    int AllocFileHandle(unsigned int&, const CRtString&, unsigned int, unsigned int) override {
        return 0;
    }
    int SendShareData(unsigned int, unsigned int, unsigned int, unsigned char*, int) override {
        return 0;
    }
    int ResendShareData(unsigned int, unsigned int) override { return 0; }
    int SetFirstShareData(unsigned int, unsigned int) override { return 0; }
    int CancelShareData(unsigned int, unsigned int, unsigned int) override { return 0; }
    int CancelAllShareData(unsigned int) override { return 0; }
    int RetrieveShareData(unsigned int, unsigned int, unsigned int, RetrivePriviledge,
                          int) override {
        return 0;
    }
    int CancelRetriveData(unsigned int, unsigned int, unsigned int, int) override { return 0; }
    int CancelAllRetriveData(unsigned int, int) override { return 0; }
};

#endif
