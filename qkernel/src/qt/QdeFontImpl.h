#pragma once
// What a CQdeFont holds: the shared face and the size it is used at.

#include <qkernel/CQdeFont.h>

#include "QdeFontFace.h"

struct CQdeFont::Impl
{
    std::shared_ptr<qde::QdeFontFace> face;
    double size = 12.0;
    int weight = 400;
    bool italic = false;

    // Font units to the engine's units.
    double Scale() const { return size / face->Upem(); }
};
