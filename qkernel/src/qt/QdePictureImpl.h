#pragma once
// The pixels behind a CQdePicture, for the drawing back end.

#include <qkernel/CQdePicture.h>

#include <QImage>

#include <string>

struct CQdePicture::Impl
{
    QImage image; // premultiplied ARGB, the raster engine's own format
    double dpiX = 0.0;
    double dpiY = 0.0;
    std::wstring path; // as it was first asked for
};
