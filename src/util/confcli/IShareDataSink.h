#ifndef I_SHARE_DATA_SINK_H
#define I_SHARE_DATA_SINK_H

// A component's receiver of the confirmations of its shared-data requests.
class IShareDataSink {
public:
    virtual void OnSendShareDataConfirm(unsigned int aFileHandle, unsigned int aBlockHandle,
                                        int aResult) = 0;
    virtual void OnRetrieveShareDataConfirm(unsigned int aFileHandle, unsigned int aBlockHandle,
                                            unsigned int aLength, unsigned char* aData) = 0;

    virtual ~IShareDataSink() {}
};

#endif
