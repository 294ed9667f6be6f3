#include "client/video/Camera.h"

#include <QDebug>
#include <cstring>
#include <exception>

extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "client/video/CameraDevices.h"
#include "client/video/CameraPixelFormat.h"
#include "client/video/CameraSource.h"
#include "client/video/MirrorVideoFilter.h"

namespace {
Camera::SourceFactory& Factory() {
    static Camera::SourceFactory factory = &CameraDevices::makeSource;
    return factory;
}
}  // namespace

// Each plane keeps the bytes per line the camera gave it: rows may be padded, and a picture is
// read only within what was mapped.
Camera::VideoData::VideoData(const QVideoFrame& mapped, AVPixelFormat format) {
    const uchar* first = mapped.bits(0);
    const int total = mapped.mappedBytes();
    if (!first || total <= 0) return;
    data.assign(first, first + total);
    frame = av_frame_alloc();
    if (!frame) return;
    frame->format = format;
    frame->width = mapped.width();
    frame->height = mapped.height();
    const int planes = std::min(mapped.planeCount(), AV_NUM_DATA_POINTERS);
    for (int plane = 0; plane < planes; ++plane) {
        const uchar* bits = mapped.bits(plane);
        if (!bits || bits < first || bits >= first + total) return;
        frame->data[plane] = data.data() + (bits - first);
        frame->linesize[plane] = mapped.bytesPerLine(plane);
    }
    // The planes' rows must lie inside the copy, or the converter would read past it.
    ptrdiff_t strides[4] = {};
    for (int plane = 0; plane < 4; ++plane) strides[plane] = frame->linesize[plane];
    size_t sizes[4] = {};
    if (av_image_fill_plane_sizes(sizes, format, frame->height, strides) < 0) return;
    for (int plane = 0; plane < planes; ++plane) {
        const size_t end = size_t(frame->data[plane] - data.data()) + sizes[plane];
        if (end > data.size()) return;
    }
    valid = true;
}

Camera::VideoData::~VideoData() { av_frame_free(&frame); }

Camera::Camera() = default;

Camera::~Camera() {
    close();
    sws_freeContext(m_scaler);
}

void Camera::setSourceFactory(SourceFactory factory) { Factory() = std::move(factory); }

AVPixelFormat Camera::convertFormat(PixFormat format) {
    switch (format) {
        case YUV420P:
            return AV_PIX_FMT_YUV420P;
        case RGB24:
            return AV_PIX_FMT_RGB24;
    }
    return AV_PIX_FMT_NONE;
}

void Camera::setFrameCallback(PixFormat format, FrameCallback callback) {
    m_callbacks[format] = std::move(callback);
}

void Camera::setVideoFitler(VideoFilter* filter) {
    std::lock_guard<std::mutex> lock(m_filterMutex);
    m_videoFilter.reset(filter);
}

bool Camera::open(const char* name, int frameRate, int width, int height) {
    qDebug() << "Camera::open";
    if (m_opened) return true;
    m_source = Factory()(QString::fromUtf8(name ? name : ""));
    connect(m_source.get(), &CameraSource::frameArrived, this, &Camera::onVideoFrame);
    m_width = width;
    m_height = height;
    m_frameRate = frameRate;
    {
        std::lock_guard<std::mutex> lock(m_frameMutex);
        m_closed = false;
    }
    m_readThread = std::thread(&Camera::read_proc, this);
    m_source->start();
    m_opened = true;
    return true;
}

bool Camera::close() {
    if (!m_opened) return true;
    if (m_source) m_source->stop();
    m_source.reset();
    {
        std::lock_guard<std::mutex> lock(m_frameMutex);
        m_closed = true;
        m_frames.clear();
    }
    m_frameReady.notify_all();
    if (m_readThread.joinable()) m_readThread.join();
    m_opened = false;
    return true;
}

// A mirror is rebuilt only when the pictures' size or format changes: the flipped pictures are
// the same, without a graph built for every one.
void Camera::replaceMirrorFor(int width, int height, AVPixelFormat format) {
    std::lock_guard<std::mutex> lock(m_filterMutex);
    auto* mirror = dynamic_cast<MirrorVideoFilter*>(m_videoFilter.get());
    if (!mirror || mirror->builtFor(width, height, format)) return;
    try {
        m_videoFilter.reset(new MirrorVideoFilter(width, height, format, AVRational{1, 25}));
    } catch (const std::exception& error) {
        // The mirror installed before stays; its pictures are skipped until a graph is built.
        qDebug() << "Camera::onVideoFrame" << error.what();
    }
}

void Camera::onVideoFrame(const QVideoFrame& source) {
    QVideoFrame frame(source);
    if (!frame.map(QAbstractVideoBuffer::ReadOnly)) return;
    emit sourceVideoResolutionChanged(frame.width(), frame.height());
    const AVPixelFormat format = ToAvPixelFormat(frame.pixelFormat());
    if (format == AV_PIX_FMT_NONE || frame.width() <= 0 || frame.height() <= 0) {
        frame.unmap();
        return;
    }
    if (frame.width() < m_width) m_width = frame.width();
    if (frame.height() < m_height) m_height = frame.height();
    replaceMirrorFor(frame.width(), frame.height(), format);
    auto data = std::make_shared<VideoData>(frame, format);
    frame.unmap();
    if (!data->valid) return;
    {
        std::lock_guard<std::mutex> lock(m_frameMutex);
        if (m_closed || m_frames.size() >= kMaxQueuedFrames) return;
        m_frames.push_back(std::move(data));
    }
    m_frameReady.notify_one();
}

std::shared_ptr<Camera::VideoData> Camera::getFrame() {
    std::unique_lock<std::mutex> lock(m_frameMutex);
    m_frameReady.wait(lock, [this] { return m_closed || !m_frames.empty(); });
    if (m_closed) return nullptr;
    std::shared_ptr<VideoData> frame = std::move(m_frames.front());
    m_frames.pop_front();
    return frame;
}

void Camera::read_proc() {
    while (std::shared_ptr<VideoData> data = getFrame()) {
        AVFrame* filtered = data->frame;
        bool usable = true;
        {
            std::lock_guard<std::mutex> lock(m_filterMutex);
            if (m_videoFilter) usable = m_videoFilter->filter(data->frame, &filtered);
        }
        // A picture the filter could not take is skipped, never sent unfiltered.
        if (!usable) continue;
        deliver(filtered);
        if (filtered != data->frame) av_frame_free(&filtered);
    }
}

void Camera::deliver(AVFrame* picture) {
    for (auto& entry : m_callbacks) {
        const std::vector<uint8_t> converted = scale(convertFormat(entry.first), picture);
        if (converted.empty() || !entry.second) continue;
        entry.second(converted.data(), static_cast<unsigned int>(converted.size()), m_width,
                     m_height);
    }
}

std::vector<uint8_t> Camera::scale(AVPixelFormat to, AVFrame* frame) {
    if (!frame) return {};
    const int width = m_width;
    const int height = m_height;
    m_scaler = sws_getCachedContext(m_scaler, frame->width, frame->height,
                                    static_cast<AVPixelFormat>(frame->format), width, height, to,
                                    SWS_POINT, nullptr, nullptr, nullptr);
    const int size = av_image_get_buffer_size(to, width, height, 1);
    if (!m_scaler || size <= 0) return {};
    std::vector<uint8_t> buffer(static_cast<size_t>(size));
    uint8_t* planes[4] = {};
    int strides[4] = {};
    if (av_image_fill_arrays(planes, strides, buffer.data(), to, width, height, 1) < 0) return {};
    if (sws_scale(m_scaler, frame->data, frame->linesize, 0, frame->height, planes, strides) <= 0)
        return {};
    return buffer;
}
