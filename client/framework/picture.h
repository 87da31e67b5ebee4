#pragma once
// Loaded pictures: a raster picture read by gdk-pixbuf or an SVG picture
// read by librsvg, each able to tell its natural size and draw itself at
// any size into a cairo context. A picture never changes once loaded.
//
// A file is read whole into memory and parsed from there. So an SVG
// document has no base folder and none of its references to other files
// is followed, and a raster picture's size is checked against the picture
// limits (picturesize.h) as soon as its header is read, before its pixels
// are allocated; the pictures an SVG document embeds are checked as
// svgdocument.h says, and the document is drawn by the SVG renderer, a
// process under limits of its own (svgrenderer.h): librsvg never reads it
// in this process. A hostile file fails with a clear error.

#include "base/geometry.h"
#include "core/refcounted.h"
#include "core/text.h"
#include "core/refptr.h"

#include <stddef.h>

typedef struct _cairo cairo_t;
typedef struct _GdkPixbuf GdkPixbuf;
typedef struct _cairo_surface cairo_surface_t;

class Picture : public RefCounted {
public:
    // The natural size in pixels; 0 x 0 when nothing was loaded.
    virtual Point getSize() = 0;
    // Draws the picture at the context's origin, stretched to the size. The
    // scale stays on the context: callers save and restore around it. Any
    // thread may draw (the GUI thread holds the reference).
    virtual void draw(cairo_t* cr, const Point& size) = 0;
    // True for raster pictures, false for SVG pictures.
    virtual bool isBitmap() = 0;
    // The picture drawn into a new image surface (ARGB32) of the size;
    // null, with the reason, when none is made. Any thread may call it.
    virtual cairo_surface_t* render(const Point& size, string& problem);
};

class PixbufPicture : public Picture {
public:
    // Takes over the reference to the pixbuf (which may be null).
    explicit PixbufPicture(GdkPixbuf* pixbuf);
    ~PixbufPicture() override;

    Point getSize() override;
    void draw(cairo_t* cr, const Point& size) override;
    bool isBitmap() override { return true; }

private:
    GdkPixbuf* pixbuf;
};

class SvgPicture : public Picture {
public:
    // The document as readSvgDocument wrote it, and its natural size.
    SvgPicture(const string& document, double width, double height);

    Point getSize() override;
    // Renders at the size the context's device gives it (twice that for
    // a document, which is printed) and paints the rendering scaled.
    void draw(cairo_t* cr, const Point& size) override;
    bool isBitmap() override { return false; }
    cairo_surface_t* render(const Point& size, string& problem) override;

private:
    string document;
    double width;
    double height;
};

// The largest picture file read.
const size_t maxPictureFileBytes = size_t(64) << 20;

// Always a picture (count 0): an XML (or gzip-compressed) file as an SVG
// picture, any other as a raster picture when gdk-pixbuf reads it, else
// 0 x 0. Why it failed is logged and, when error is given, stored there.
RefPtr<Picture> loadPicture(const string& path, string* error = nullptr);
RefPtr<Picture> loadPictureFromMemory(const unsigned char* data, size_t length, string* error = nullptr);
