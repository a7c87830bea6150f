/*
 * Starts objects with the unknown type and counts corner values of exactly -1.0; a count above 0
 * makes Draw_Slot use the bound shape.
 */
#include <model/DOZ_ZevereObjectObject.h>

DOZ_ZevereObjectObject::DOZ_ZevereObjectObject() : DOZ_ZeverePageObject(ZEVERE_TYPE_UNKNOWN) {}

DOZ_ZevereObjectObject::~DOZ_ZevereObjectObject() = default;

long DOZ_ZevereObjectObject::getInscribedCoord() const
{
    long n = 0;
    for (double v : {getLeft(), getTop(), getRight(), getBottom()})
        if (v == -1.0)
            ++n;
    return n;
}
