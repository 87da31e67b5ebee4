#pragma once
// SVG documents are drawn by the program's SVG renderer
// (svgrenderhelper.c, "vesk-svgrender" beside the program), a process of
// its own under limits the kernel holds it to, never by librsvg in this
// process: what a document costs cannot be known from its text (a line of
// text, a blur on a marker at each of 100,000 vertices), and librsvg
// cannot be stopped once it draws. The renderer gets the document as
// svgdocument.h wrote it and answers the pixels; past its budget it is
// killed, and the picture is too costly to draw. Any thread may render.

#include "base/geometry.h"
#include "core/text.h"

#include <stdint.h>

typedef struct _cairo_surface cairo_surface_t;

// The renderer's budget: its address space (code, libraries and stacks
// included) beside the rendering's own pixels, and its processor time. A
// renderer still running after the wall-clock bound (a loaded machine) is
// killed too.
const int64_t svgRenderMemoryBytes = int64_t(256) << 20;
const int svgRenderProcessorSeconds = 4;
const unsigned svgRenderWallMilliseconds = 30000;

struct SvgRendering {
    // The picture at the size asked for (ARGB32), or null.
    cairo_surface_t* surface = nullptr;
    // Why there is none ("picture too costly to draw: ...").
    string problem;
    // What the renderer used, as the kernel counted it (the memory as last
    // read while it ran).
    int64_t processorMicroseconds = 0;
    int64_t peakResidentBytes = 0;
    int64_t peakAddressSpaceBytes = 0;
};

// The document (its natural size `width` x `height`) drawn at the size.
SvgRendering renderSvgDocument(const string& document, double width, double height, const Point& size);

// The renderer's host path: "vesk-svgrender" in the program's folder.
string svgRendererPath();
