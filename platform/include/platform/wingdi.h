#pragma once
// Everything of the drawing layer in one include.

#include <platform/gdibitmap.h>
#include <platform/gdidc.h>
#include <platform/gdidraw.h>
#include <platform/gdihelpers.h>
#include <platform/gdiobjects.h>
#include <platform/gdiregion.h>
#include <platform/gditext.h>
#include <platform/sysmetrics.h>
