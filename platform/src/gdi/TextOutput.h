#pragma once
// Drawing and measuring one run of text with a DC's font, colours, background mode and alignment.

#include "FontResolver.h"

#include <platform/gditext.h>

#include <QString>

namespace platform::gdi {

class DeviceContext;

QString ToQString(LPCWSTR text, int count);

// Advance width of `text` in logical units, with the DC's character extra.
double LogicalWidth(const DeviceContext& dc, const DcFont& font, const QString& text);

// Draws `text` with its reference point at logical (x, y) aligned by `align` (TA_*). `dx` gives the
// logical advance of each character; `options` and `rect` are those of ExtTextOut. Returns the
// advance in logical units.
double OutputText(DeviceContext& dc, const DcFont& font, QPoint reference, UINT align, const QString& text,
                  const INT* dx, UINT options, const RECT* rect);

} // namespace platform::gdi
