#pragma once
// What the layout leaves on a node: its box, where its origin sits in its parent, and what it paints
// itself (glyphs, rules, frames, pictures). Painting walks these records; it measures nothing.
//
// Coordinates are page units at scale 1. A node's origin is the left end of its base line; y grows
// downwards, so a superscript has a negative y offset.

#include <qkernel/CQdeFont.h>
#include <qkernel/CQdePicture.h>
#include <qkernel/QdeGlyphRun.h>
#include <qkernel/QdeTypes.h>

#include <memory>
#include <vector>

class CNode;

struct EqBox
{
    double width = 0.0;
    double ascent = 0.0;  // above the base line
    double descent = 0.0; // below it
    double italic = 0.0;  // italic correction of the last glyph
};

struct EqPaintItem
{
    enum Kind
    {
        Glyphs,     // run at (x, y), its origin on the base line
        Rule,       // filled rectangle x, y, w, h
        Line,       // from (x, y) to (x + w, y + h), thickness wide
        Frame,      // rectangle outline x, y, w, h, thickness wide
        Ellipse,    // inside the rectangle x, y, w, h, thickness wide
        Background, // filled rectangle under everything else of the node
        Picture     // picture stretched over the rectangle x, y, w, h
    };
    Kind kind = Glyphs;
    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;
    double thickness = 0.0;
    COLORREF color = 0;
    CQdeFont font;
    QdeGlyphRun run;
    CQdePicture picture;
};

struct EqNodeLayout
{
    EqBox box;
    double x = 0.0; // origin relative to the parent's origin
    double y = 0.0;
    bool hidden = false; // laid out but not painted (mphantom), or not shown at all (annotations)
    double lspace = 0.0; // operator spacing a row puts around this node (embellished operators)
    double rspace = 0.0;
    std::vector<EqPaintItem> items;
    // Nodes the layout made for itself (the fences and separators of mfenced), painted after the
    // children.
    std::vector<std::shared_ptr<CNode>> extra;

    void Reset()
    {
        box = EqBox();
        x = y = 0.0;
        hidden = false;
        lspace = rspace = 0.0;
        items.clear();
        extra.clear();
    }
};
