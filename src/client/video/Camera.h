#ifndef CAMERA_H
#define CAMERA_H

#include <QObject>
#include <QVideoFrame>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

class CameraSource;
class VideoFilter;
struct SwsContext;

// The local camera: it takes each raw picture the source delivers, runs it through the
// installed filter (the mirror, or none) and hands it converted to every registered consumer,
// YUV 4:2:0 before RGB24, at the requested size but never larger than the source. The GUI
// thread only copies and queues a picture; a read thread of its own filters, converts and calls
// the consumers. GUI thread, but for the read thread's work.
class Camera : public QObject {
    Q_OBJECT

public:
    enum PixFormat { YUV420P = 0, RGB24 = 1 };
    using FrameCallback =
        std::function<void(const unsigned char* data, unsigned int length, int width, int height)>;
    using SourceFactory = std::function<std::unique_ptr<CameraSource>(const QString& description)>;

    // Raw pictures waiting for the read thread; a picture beyond is dropped.
    static constexpr size_t kMaxQueuedFrames = 6;

    Camera();
    ~Camera() override;

    // Opens the camera whose description or device name is name; always reports true, as a
    // camera that matches nothing simply delivers nothing.
    bool open(const char* name, int frameRate, int width, int height);
    bool close();
    // Takes the filter (null removes it) and deletes the one installed before.
    void setVideoFitler(VideoFilter* filter);
    // Register before opening.
    void setFrameCallback(PixFormat format, FrameCallback callback);
    static AVPixelFormat convertFormat(PixFormat format);
    // Where the pictures come from: the machine's cameras unless a test says otherwise.
    static void setSourceFactory(SourceFactory factory);

    bool isOpened() const { return m_opened; }
    int outputWidth() const { return m_width; }
    int outputHeight() const { return m_height; }

signals:
    void sourceVideoResolutionChanged(int width, int height);

public slots:
    void onVideoFrame(const QVideoFrame& frame);

private:
    // One raw picture: a private copy of its bytes and a descriptor over it.
    struct VideoData {
        VideoData(const QVideoFrame& mapped, AVPixelFormat format);
        ~VideoData();
        std::vector<uint8_t> data;
        AVFrame* frame = nullptr;
        bool valid = false;
    };

    std::shared_ptr<VideoData> getFrame();
    void read_proc();
    void deliver(AVFrame* picture);
    // Converts and scales one picture to the output size; the buffer holds the planes one after
    // another without padding.
    std::vector<uint8_t> scale(AVPixelFormat to, AVFrame* frame);
    void replaceMirrorFor(int width, int height, AVPixelFormat format);

    std::unique_ptr<CameraSource> m_source;
    std::map<PixFormat, FrameCallback> m_callbacks;
    std::atomic<int> m_width{0};
    std::atomic<int> m_height{0};
    int m_frameRate = 30;
    bool m_opened = false;

    std::mutex m_filterMutex;
    std::unique_ptr<VideoFilter> m_videoFilter;  // guarded by m_filterMutex

    std::mutex m_frameMutex;
    std::condition_variable m_frameReady;
    std::deque<std::shared_ptr<VideoData>> m_frames;  // guarded by m_frameMutex
    bool m_closed = true;                             // guarded by m_frameMutex
    std::thread m_readThread;

    // Read thread only: the scaler is kept while the sizes and formats stay the same.
    SwsContext* m_scaler = nullptr;
};

#endif  // CAMERA_H
