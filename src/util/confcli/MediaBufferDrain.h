#ifndef MEDIA_BUFFER_DRAIN_H
#define MEDIA_BUFFER_DRAIN_H

class CConference;
class CDropBuffer;

// Sends a media send buffer from its front for as long as the conference takes the packages,
// erasing each one sent. Returns 0 once the buffer is empty, else the conference's refusal,
// with the refused package left at the front for the stream's next send or the connection's
// next report that it takes data again, whichever comes first. A package that holds
// no block has nothing to send and is erased unsent.
//
// Runs on the thread of the session that owns the buffer.
int DrainMediaBuffer(CDropBuffer& aBuffer, CConference& aConference);

#endif
