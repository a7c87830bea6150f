#pragma once
// A background picture read from a .wmf or .emf file, as a list of drawing items in the picture's own
// device space; a back end fits the frame into the rectangle it draws the picture in.

#include <cstdint>
#include <qkernel/QdeTypes.h>
#include <string>
#include <vector>

struct QdeMfItem
{
    enum class Kind
    {
        Shape,
        Text,
        Bitmap
    };
    Kind kind = Kind::Shape;
    // Clip rectangle in the picture's device space, when the file set one.
    bool clipped = false;
    RectQde clip;

    // Shape: a path with the path point types; stroked and/or filled.
    std::vector<PointQde> points;
    std::vector<BYTE> types;
    bool stroke = false;
    bool fill = false;
    bool winding = false;
    COLORREF penColor = 0;
    double penWidth = 0.0; // 0: one device pixel
    int penDash = 0;       // 0 solid, 1 dash, 2 dot, 3 dash dot, 4 dash dot dot
    COLORREF brushColor = 0;
    int brushHatch = -1; // -1 solid, else the hatch: 0 horizontal, 1 vertical, 2 down, 3 up, 4 cross,
                         // 5 diagonal cross; drawn over the background colour unless transparent
    bool hatchOpaque = false;
    COLORREF backColor = 0xFFFFFF;

    // Text: origin on the base line, em height, clockwise angle in degrees.
    std::wstring text;
    PointQde origin;
    double fontHeight = 0.0;
    double angle = 0.0;
    std::wstring face;
    int weight = 400;
    bool italic = false;
    COLORREF textColor = 0;
    int align = 0; // horizontal: 0 left, 2 right, 6 centre; vertical: 0 top, 8 bottom, 24 base line

    // Bitmap: top-down ARGB pixels drawn into the parallelogram of three corners (top left, top right,
    // bottom left) in points[0..2].
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

struct QdeMetafile
{
    RectQde frame;
    std::vector<QdeMfItem> items;
};
