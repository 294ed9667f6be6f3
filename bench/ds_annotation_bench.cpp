// Encoding and decoding the annotations of a busy page: 1,000 annotations of every kind (most
// of them free-hand strokes of 32 points, as drawing produces them), each to its byte string
// and back, as a page is sent to and rebuilt by a joining participant. Reports the time per
// page and the heap allocations per annotation.
#include <benchmark/benchmark.h>

#include <atomic>
#include <new>
#include <vector>

#include "BenchHome.h"
#include "conference/Annotation/AnnotationMgr.h"
#include "conference/Annotation/BrenAnnotation.h"
#include "conference/Annotation/CAtnPackage.h"
#include "conference/Ds/CDSPage.h"
#include "util/h/RtString.h"

// Every operator new of the process is counted. The C library's own entry points serve them,
// so the compiler does not pair them with the malloc and free of other code.
extern "C" void* __libc_malloc(size_t);
extern "C" void __libc_free(void*);

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = __libc_malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, size_t) noexcept { __libc_free(p); }

namespace {
using namespace bvkconf;

const int kAnnotations = 1000;
const int kStrokePoints = 32;

CBrenAntBase* MakeAnnotation(int i) {
    const unsigned node = 0x01100100;
    CBrenAntBase* annotation = nullptr;
    switch (i % 10) {
        case 0: {
            auto* text = new CBrenAntText;
            const std::u16string words = u"会议纪要：第二季度";
            text->SetText(reinterpret_cast<const unsigned char*>(words.data()),
                          static_cast<int>(words.size()));
            text->SetTextlen(static_cast<int>(words.size()));
            annotation = text;
            break;
        }
        case 1: {
            auto* line = new CBrenAntLine;
            __tagPoint ends[2] = {{i, i}, {i + 40, i + 10}};
            line->SetPoints(ends, 2);
            annotation = line;
            break;
        }
        case 2: {
            auto* pointer = new CBrenAntPointer;
            const std::u16string label = u"Presenter";
            pointer->SetName(reinterpret_cast<const unsigned char*>(label.data()),
                             static_cast<int>(2 * label.size()));
            pointer->Setdatalength(static_cast<int>(label.size()));
            annotation = pointer;
            break;
        }
        default: {
            auto* stroke = i % 10 == 3 ? new CBrenAntHilight : new CBrenAntPolyline;
            std::vector<__tagPoint> points;
            for (int p = 0; p < kStrokePoints; ++p) points.push_back({i + p * 3, i - p * 2});
            stroke->SetPoints(points.data(), kStrokePoints);
            annotation = stroke;
            break;
        }
    }
    annotation->SetUserID(node);
    annotation->SetAtnObjectID(node | static_cast<unsigned>(i % 255 + 1));
    annotation->SetID(annotation->GetAtnObjectID());
    return annotation;
}

std::vector<CRtString> EncodePage(const std::vector<CBrenAntBase*>& annotations) {
    std::vector<CRtString> strings(annotations.size());
    for (size_t i = 0; i < annotations.size(); ++i) {
        CAtnPackager::AntBaseSerializeToData(strings[i], annotations[i]);
    }
    return strings;
}

void BM_PageOf1000AnnotationsEncode(benchmark::State& state) {
    UseBenchHome();
    CDSPage page;
    std::vector<CBrenAntBase*> annotations;
    for (int i = 0; i < kAnnotations; ++i) {
        annotations.push_back(MakeAnnotation(i));
        page.Insert(annotations.back());
    }
    long allocations = 0;
    for (auto _ : state) {
        long before = g_allocations.load(std::memory_order_relaxed);
        std::vector<CRtString> strings = EncodePage(annotations);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        benchmark::DoNotOptimize(strings.data());
    }
    state.counters["allocs_per_annotation"] =
        benchmark::Counter(static_cast<double>(allocations) /
                           (static_cast<double>(state.iterations()) * kAnnotations));
    state.SetItemsProcessed(state.iterations() * kAnnotations);
}
BENCHMARK(BM_PageOf1000AnnotationsEncode)->Unit(benchmark::kMicrosecond);

void BM_PageOf1000AnnotationsDecode(benchmark::State& state) {
    UseBenchHome();
    CDSPage page;
    std::vector<CBrenAntBase*> annotations;
    for (int i = 0; i < kAnnotations; ++i) {
        annotations.push_back(MakeAnnotation(i));
        page.Insert(annotations.back());
    }
    std::vector<CRtString> strings = EncodePage(annotations);
    long allocations = 0;
    for (auto _ : state) {
        long before = g_allocations.load(std::memory_order_relaxed);
        // A joining participant's page: each string decoded and the object kept by the page.
        CDSPage received;
        for (CRtString& wire : strings) {
            CBrenAntBase* annotation = CAnnotationMgr::CreateAnnotaionFromPduBuf(
                reinterpret_cast<unsigned char*>(&wire[0]), static_cast<unsigned>(wire.size()));
            if (!annotation) {
                state.SkipWithError("a string did not decode");
                break;
            }
            annotation->SetID(annotation->GetAtnObjectID());
            received.Insert(annotation);
        }
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        benchmark::DoNotOptimize(received.First());
    }
    state.counters["allocs_per_annotation"] =
        benchmark::Counter(static_cast<double>(allocations) /
                           (static_cast<double>(state.iterations()) * kAnnotations));
    state.SetItemsProcessed(state.iterations() * kAnnotations);
}
BENCHMARK(BM_PageOf1000AnnotationsDecode)->Unit(benchmark::kMicrosecond);
}  // namespace
