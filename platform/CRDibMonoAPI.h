// CRDibMonoAPI: one-pixel outlines in one colour — frames, 3-D edges and
// straight lines — drawn into a CRDib by the rules of CRDibTools::CColorWriter
// (clip rectangle and bitmap bounds, clamped opacity, exact rounding). Every
// pixel of a shape is written once, so a translucent outline has even
// corners.
#pragma once

#include "platform/CRDib.h"
#include "platform/CRLine.h"

class CRDibMonoAPI {
public:
    // The outline of the rectangle, along its inside edges: the top and
    // bottom rows and the left and right columns (a rectangle one pixel high
    // or wide is drawn whole).
    static void DrawBoxFrame(CRDib* dib, CRect rect, COLORREF colour, float opacity, CRect clip);

    // A 3-D edge two pixels deep along the inside of the rectangle, in shades
    // of the colour. A shade k quarters towards white or black is, per
    // channel, (c * (4 - k) + 255 * k + 2) / 4 or (c * (4 - k) + 2) / 4.
    //            outer ring          inner ring
    // raised     top-left  white 2   top-left  white 3
    //            bottom-right black 3 bottom-right black 2
    // pressed    top-left  black 2   top-left  black 3
    //            bottom-right white 3 bottom-right white 2
    // Of each ring the bottom row and the right column, corners included, are
    // the bottom-right side; the rest of the top row and left column are the
    // top-left side (so light and shadow meet at the top-right and
    // bottom-left corners as in a Windows edge).
    static void DrawEdge(CRDib* dib, CRect rect, bool raised, COLORREF colour, float opacity, CRect clip);

    // A straight line from the line's start point towards its end point; the
    // end point itself is not drawn (as GDI's LineTo), so an empty line draws
    // nothing and a line of length n draws n pixels. Pixel i of the major
    // axis lies at the minor offset i * minor / n rounded, halves moving away
    // from the start. Clipping costs nothing for the parts outside the clip.
    static void DrawLine(CRDib* dib, const CRLine& line, COLORREF colour, float opacity, CRect clip);
};
