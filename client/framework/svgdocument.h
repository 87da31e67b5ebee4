#pragma once
// An SVG document as librsvg is given it. librsvg decodes the pictures a
// document embeds ("data:" addresses) without a limit of its own, and reads
// the document as XML (entities resolved, character references, any case
// of the scheme, blanks a URL parser drops, CSS escapes in style sheets and
// presentation attributes), so the bytes of the file say little. The
// document is parsed here with expat (a gzip-compressed one inflated
// first) and written again as plain XML: elements, attributes and text,
// without a document type, entities, comments or processing instructions.
// librsvg reads that text, so it sees exactly what was checked.
//
// Every "data:" address in an attribute or a style sheet must be an
// embedded raster picture of a known size within the picture limits, and
// all the pictures of the document together within the limit of one
// picture's pixels; any other embedded data, an embedded SVG document, an
// entity in another file or a document expat cannot read refuses the whole
// document with the reason.
//
// What librsvg would draw is bounded too, counting every copy a reference
// makes (`<use>`, a pattern, marker, mask, clip path or filter named by
// "url(#id)", another element's href): the pixels of the embedded pictures
// drawn, the elements, the text and the filter primitives drawn, and how
// deep references nest. Counts bound what is plain to see; what drawing
// really costs is bounded where it is drawn (svgrenderer.h). A document that
// declares entities may expand them to a small total only, counted before
// its body is read (and by expat as it expands them).

#include "base/function.h"
#include "core/text.h"

#include <stddef.h>
#include <stdint.h>

struct SvgDocument {
    // The document written again, for librsvg.
    string text;
    // Why it was refused; empty when it was taken.
    string problem;
    // It looked like XML (or was compressed): the problem is that of an
    // SVG document, not of a file of another kind.
    bool xml = false;
    // Its natural size in pixels at 96 dpi, as librsvg takes it: the root's
    // width and height in absolute units, else its viewBox's; 0 x 0 when
    // it has neither (librsvg itself never reads the document here).
    double width = 0;
    double height = 0;
};

// A length as an SVG root's width or height gives it, in pixels at 96 dpi
// (a number, or one with px, in, cm, mm, pt, pc, em or ex; em is the
// default font's 16 pixels); false for a percentage, none or another text.
bool svgAbsoluteLength(const char* text, double& pixels);

// The pixels of embedded pictures one document may draw, each copy counted.
const int64_t maxSvgDrawnPixels = int64_t(128) << 20;
// Elements drawn, each copy counted; librsvg itself loads at most a
// million elements.
const int64_t maxSvgDrawnElements = 1000000;
// Text drawn, each copy counted: its characters and a glyph run for each
// text, tspan or textPath (librsvg lays text out at a cost per character
// far above a shape's: 10,000 characters on one line took 4 s).
const int64_t maxSvgDrawnCharacters = 32768;
// Filter primitives run, each copy counted (a blurred marker runs its blur
// at every vertex).
const int64_t maxSvgFilterRuns = 1024;
// References within references.
const int maxSvgReferenceDepth = 16;
// The bytes a document's entity references may expand to.
const int64_t maxSvgEntityBytes = int64_t(1) << 20;

// The size embedded bytes declare as a raster picture; false when they
// declare none.
typedef function<bool(const string& bytes, int64_t& width, int64_t& height)> EmbeddedPictureSize;

// `limit` bounds the document, inflated and written again.
SvgDocument readSvgDocument(const unsigned char* data, size_t length, size_t limit,
                            const EmbeddedPictureSize& sizeOf);
