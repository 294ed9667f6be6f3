/*
 * Runs a Qt camera into a surface made afresh on each start and forwards every picture the surface
 * presents as frameArrived.
 */
#include "client/video/QtCameraSource.h"

#include <QCamera>

#include "client/video/CameraSurface.h"

QtCameraSource::QtCameraSource(const QCameraInfo& info) : m_info(info) {}

QtCameraSource::~QtCameraSource() { stop(); }

void QtCameraSource::start() {
    m_surface = std::make_unique<CameraSurface>();
    connect(m_surface.get(), &CameraSurface::framePresented, this, &CameraSource::frameArrived);
    m_camera = std::make_unique<QCamera>(m_info);
    m_camera->setViewfinder(m_surface.get());
    m_camera->start();
}

void QtCameraSource::stop() {
    // The camera holds a bare pointer to its viewfinder, so it goes before the surface.
    if (m_camera) m_camera->stop();
    m_camera.reset();
    m_surface.reset();
}
