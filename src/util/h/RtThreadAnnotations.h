#ifndef RT_THREAD_ANNOTATIONS_H
#define RT_THREAD_ANNOTATIONS_H

// Clang's thread-safety analysis (-Wthread-safety): a member marked RT_GUARDED_BY(m_Mutex) may
// only be touched with m_Mutex held, and the compiler checks it. Other compilers ignore the
// marks.
#if defined(__clang__)
#define RT_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define RT_THREAD_ANNOTATION(x)
#endif

#define RT_CAPABILITY(x) RT_THREAD_ANNOTATION(capability(x))
#define RT_SCOPED_CAPABILITY RT_THREAD_ANNOTATION(scoped_lockable)
#define RT_GUARDED_BY(x) RT_THREAD_ANNOTATION(guarded_by(x))
#define RT_PT_GUARDED_BY(x) RT_THREAD_ANNOTATION(pt_guarded_by(x))
#define RT_REQUIRES(...) RT_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define RT_ACQUIRE(...) RT_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define RT_RELEASE(...) RT_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define RT_EXCLUDES(...) RT_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define RT_NO_THREAD_SAFETY_ANALYSIS RT_THREAD_ANNOTATION(no_thread_safety_analysis)

#endif
