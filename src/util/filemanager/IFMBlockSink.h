#ifndef I_FM_BLOCK_SINK_H
#define I_FM_BLOCK_SINK_H

class IFMBlock;

// Told the end of an asynchronous read of a block, on the cache's caller thread. A block
// holds its sinks without references: a sink that goes first cancels its reads.
class IFMBlockSink {
public:
    virtual void OnDataReady(IFMBlock* aBlock, int aResult) = 0;
    virtual ~IFMBlockSink() {}
};

#endif
