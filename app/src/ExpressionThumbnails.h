#pragma once
// The thumbnails of a puzzle's cells for the library manager: one 96 x 96 picture, one title and one
// MathML text per cell, in record order.

#include <platform/wintypes.h>

class CImageList;
class CStringArray;
class DOZ_ZevereDocumentData;
class DOZ_ZevereDocumentTemplate;

inline constexpr int kThumbnailSize = 96;
inline constexpr int kThumbnailMargin = 3;

// Creates the image list and fills the three lists. A cell that is no page of the template keeps its
// place with a blank framed picture and an empty title, so that entry i is always record i. FALSE when
// no drawing surface or image list can be made.
BOOL MakeExpressionThumbnails(DOZ_ZevereDocumentTemplate* docTemplate, DOZ_ZevereDocumentData& data,
                              CImageList& images, CStringArray& titles, CStringArray& texts);

// The scale and offsets that fit a formula of w x h pixels into the inner square: shrunk to fit, never
// enlarged, centred. An empty formula (w or h 0 or less) gives a scale of 0.
struct ThumbnailFit
{
    double scale = 0.0;
    int dx = 0;
    int dy = 0;
};
ThumbnailFit FitThumbnail(long w, long h);
