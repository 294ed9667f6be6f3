#ifndef HANDOVERORDER_H
#define HANDOVERORDER_H

// A decoder thread hands each picture to the GUI thread through a blocking queued signal and
// writes the next picture into the same buffer once the signal returns. Qt's semaphore orders
// the two threads, but the system's Qt is not built for the thread sanitizer, which would see
// the GUI thread's copy and the decoder's next write as a race. In that build these mark the
// hand-over for the sanitizer; elsewhere they are nothing.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
inline void PictureHandedOver(const void* picture) { __tsan_release(const_cast<void*>(picture)); }
inline void PictureTakenOver(const void* picture) { __tsan_acquire(const_cast<void*>(picture)); }
#else
inline void PictureHandedOver(const void*) {}
inline void PictureTakenOver(const void*) {}
#endif

#endif  // HANDOVERORDER_H
