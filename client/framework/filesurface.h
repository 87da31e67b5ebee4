#pragma once
// Surfaces that write a document: PDF, PostScript or SVG, sized in points.
// cairo writes into a temporary file in the temporary folder; when the
// document is finished (finish, or the last release) the temporary file is
// moved onto the output path, so that a half-written document never stands
// at that path.

#include "client/framework/surface.h"

class FileSurface : public CairoSurface {
public:
    ~FileSurface() override;
    // Ends the document and moves it onto the output path; false (logged,
    // the temporary file removed) when cairo failed or the move did.
    // Later calls answer the first one's result.
    bool finish();

    const string& outputPath() const { return output; }

protected:
    FileSurface(const string& outputPath, const Point& size, const char* extension);
    // The temporary file's name as the host's libraries take it; empty
    // when it has none.
    const string& hostTempName() const { return hostTemp; }
    // Takes the new cairo surface; logs and drops it on an error status.
    void adopt(cairo_surface_t* created, const char* kind);

private:
    string temp;
    string hostTemp;
    string output;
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
