#ifndef CDROP_BUFFER_H
#define CDROP_BUFFER_H

#include <cstdint>

#include "Common/BrenSessionCommon/videobuffer/CDataPackage.h"
#include "Common/BrenSessionCommon/videobuffer/FramePredicates.h"
#include "Common/BrenSessionCommon/videobuffer/PackagesType.h"
#include "Common/BrenSessionCommon/videobuffer/ReservePredicates.h"
#include "util/h/RtString.h"

// A stream's send queue and its frame bookkeeping. Packages stay queued only while the
// conference connection refuses media: the owner pushes each one, sends from the front and
// erases what went out. A frame is a run of packages from one that opens a frame to one that
// closes it; the counts are those of the queued closing packages, so a frame whose head was
// already sent still counts and a frame whose tail has not been pushed yet does not. The
// concrete buffers decide when to drop and use the walks below to drop whole frames.
//
// No lock: the owning session calls it from the one thread that runs its sends.
class CDropBuffer {
public:
    CDropBuffer();
    virtual ~CDropBuffer();

    CDropBuffer(const CDropBuffer&) = delete;
    CDropBuffer& operator=(const CDropBuffer&) = delete;

    // Takes the package over.
    virtual void Push(CDataPackage* aPackage);
    // Removes and deletes the front package, which must be `aPackage`, the one just sent;
    // another package stays with its caller.
    virtual void Erase(CDataPackage* aPackage);
    virtual void Clear();
    // The front package, still the buffer's; null when empty.
    virtual CDataPackage* Get();
    virtual CRtString DumpInfo();

    uint16_t GetFrameSize() const { return m_frameSize; }
    uint16_t GetIFrameSize() const { return m_iFrameSize; }
    const PackagesType& GetPackages() const { return m_buffPackages; }

    // Whether the package at a position opens or closes a frame in the walk's direction: a walk
    // from the back meets a frame at its last package first.
    static bool IsTheFirstPackage(PackagesType::iterator aPosition) {
        return (*aPosition)->IsTheFirstPackage();
    }
    static bool IsTheLastPackage(PackagesType::iterator aPosition) {
        return (*aPosition)->IsTheLastPackage();
    }
    static bool IsTheFirstPackage(PackagesType::reverse_iterator aPosition) {
        return (*aPosition)->IsTheLastPackage();
    }
    static bool IsTheLastPackage(PackagesType::reverse_iterator aPosition) {
        return (*aPosition)->IsTheFirstPackage();
    }

    // The first position from `aFirst` towards `aLast` where a frame of the predicate's kind
    // opens in the walk's direction, else `aLast`. Forward it skips a partly sent front frame,
    // backward an incomplete back frame.
    template <class Position, class FramePredicate>
    Position FirstCompleteFrame(Position aFirst, Position aLast, FramePredicate aPredicate) {
        for (; aFirst != aLast; ++aFirst) {
            if (aPredicate(*aFirst) && IsTheFirstPackage(aFirst)) return aFirst;
        }
        return aLast;
    }

    // The sequence of the package just before the first whole frame of the predicate's kind
    // (the back package's when none opens): the mark that keeps a backward walk out of a partly
    // sent front frame. 0, sequence untouched, when that frame opens at the front.
    template <class FramePredicate>
    int LastCompleteFrame(FramePredicate aPredicate, uint16_t& aSequence) {
        PackagesType::iterator position =
            FirstCompleteFrame(m_buffPackages.begin(), m_buffPackages.end(), aPredicate);
        if (position == m_buffPackages.begin()) return 0;
        --position;
        aSequence = (*position)->GetSequence();
        return 1;
    }

    // Deletes every package of the predicate's kind from `aStart` on, in the walk's direction,
    // until the reserve predicate says stop; the package it stops at stays. A frame is counted
    // out when its last remaining package leaves.
    template <class Position, class FramePredicate, class ReservePredicate>
    void DropFrame(Position aStart, FramePredicate aPredicate, ReservePredicate aReserve) {
        Position position = aStart;
        while (!aReserve(position)) {
            CDataPackage* package = *position;
            if (!aPredicate(package)) {
                ++position;
                continue;
            }
            // A count reset clears the queue under the walk: nothing it visits is left.
            if (IsTheLastPackage(position) && !Erase_FrameCount(package)) return;
            delete package;
            position = m_buffPackages.myErase(position);
        }
    }

protected:
    // Counts one frame out for a package that closes it. False when the counts were found to
    // disagree with the queue and the buffer cleared itself.
    bool Erase_FrameCount(CDataPackage* aPackage);

    // Everything from the first whole frame on, until a key frame opens while at most n key
    // frames are queued.
    void DropFramesBeforeIFrames(uint16_t aReserve);

    // The frames of kind P before the newest whole frame of kind I, newest first, until at most
    // n frames are queued at a frame boundary; a partly sent front frame is not reached.
    template <class IFramePredicate, class PFramePredicate>
    void DropPFramesBeforeNewestIFrame(uint16_t aReserve) {
        PackagesType::reverse_iterator start =
            FirstCompleteFrame(m_buffPackages.rbegin(), m_buffPackages.rend(), IFramePredicate());
        uint16_t endSequence = 0;
        if (LastCompleteFrame(PFramePredicate(), endSequence)) {
            DropFrame(start, PFramePredicate(),
                      CIsReserveFrameByEndSequence(*this, aReserve, endSequence));
        } else {
            DropFrame(start, PFramePredicate(), CIsReserveFrameByRevEndIterator(*this, aReserve));
        }
    }

    // The line every drop routine starts with: the counts, the queue length and the sequences
    // at both ends.
    CRtString DropSummary();

    // Adds a package's frame to the counts when it closes one.
    void CountIn(const CDataPackage* aPackage);

    PackagesType m_buffPackages;
    uint16_t m_frameSize;
    uint16_t m_iFrameSize;
    // Set while the stream must start again at a key frame.
    bool m_bWaitFirstIFrame;
};

#endif
