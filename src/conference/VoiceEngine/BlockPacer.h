#ifndef VOE_BLOCK_PACER_H
#define VOE_BLOCK_PACER_H

namespace voe {

// Gives the capture and playout threads of a device without a clock of its own (the file and
// null devices) their turns, one 10 ms block at a time. Wait... blocks until the lane's next
// block is due and answers false once the lane is stopped.
class BlockPacer {
public:
    enum Lane { kCapture = 0, kPlayout = 1 };

    virtual ~BlockPacer() {}
    virtual void Start(Lane lane) = 0;
    virtual bool Wait(Lane lane) = 0;
    virtual void Stop(Lane lane) = 0;
};

}  // namespace voe

#endif
