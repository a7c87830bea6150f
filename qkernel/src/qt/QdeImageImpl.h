#pragma once
// The pixels behind a CQdeImage, for the drawing back end.

#include <qkernel/CQdeImage.h>

#include <QImage>

struct CQdeImage::Impl
{
    QImage image;
    double dpi = 96.0;
};
