#pragma once
// Pixels between gdk-pixbuf and cairo. A pixbuf holds straight RGB or RGBA
// bytes; cairo holds 32-bit pixels (B, G, R, A in memory), premultiplied by
// alpha.

typedef struct _GdkPixbuf GdkPixbuf;
typedef struct _cairo_surface cairo_surface_t;

// A new cairo image surface (RGB24 for three channels, else ARGB32) with a
// copy of the pixels, whose memory goes with the surface; null (logged)
// for a pixbuf over the size limits or when memory runs out.
cairo_surface_t* pixbufToSurface(GdkPixbuf* pixbuf);

// A new RGB pixbuf without alpha of the image surface's pixels; pixels with
// alpha are composited on white. Null (logged) when it cannot be made.
GdkPixbuf* surfaceToPixbuf(cairo_surface_t* image);
