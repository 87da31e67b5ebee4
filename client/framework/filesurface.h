#pragma once
// Surfaces that write a document: PDF, PostScript or SVG, sized in points.
// cairo writes through a stream into a ReplacingFile beside the output
// path, every write checked (cairo's own file writer can lose a write
// error at the end); when the document is finished (finish, or the last
// release) the file replaces the output path whole, so that a failed or
// half-written document never stands at that path and an older file there
// stays as it was.

#include "client/framework/replacingfile.h"
#include "client/framework/surface.h"

class FileSurface : public CairoSurface {
public:
    ~FileSurface() override;
    // Ends the document and moves it onto the output path; false (logged,
    // error() saying why) when cairo failed, a write did or the move did.
    // Later calls answer the first one's result.
    bool finish();
    // Gives up the document: the output path is left as it was.
    void abandon();
    // Why the document failed; empty while all is well.
    const string& error() const { return failure; }

    const string& outputPath() const { return output; }

protected:
    FileSurface(const string& outputPath, const Point& size);
    // The file cairo's stream writes into.
    ReplacingFile* target() { return &file; }
    // Takes the new cairo surface; logs and drops it on an error status.
    void adopt(cairo_surface_t* created, const char* kind);

private:
    string output;
    ReplacingFile file;
    string failure;
    bool finished;
    bool result;
};

class PdfSurface : public FileSurface {
public:
    PdfSurface(const string& outputPath, const Point& size);
};

class PsSurface : public FileSurface {
public:
    PsSurface(const string& outputPath, const Point& size);
};

class SvgSurface : public FileSurface {
public:
    SvgSurface(const string& outputPath, const Point& size);
};
