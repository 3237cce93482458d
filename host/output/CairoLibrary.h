#pragma once

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo.h>

namespace pmphost {

// The cairo functions the EPS and PDF writer calls, from libcairo loaded when the first EPS or PDF
// image is written rather than when pmphost starts: cairo and the 18 libraries it needs (pixman,
// freetype, fontconfig, X11...) tripled the start-up work of every pmphost command.
struct CairoFunctions {
    decltype(&cairo_ps_surface_create_for_stream) psSurfaceCreateForStream;
    decltype(&cairo_pdf_surface_create_for_stream) pdfSurfaceCreateForStream;
    decltype(&cairo_ps_surface_set_eps) psSurfaceSetEps;
    decltype(&cairo_surface_finish) surfaceFinish;
    decltype(&cairo_surface_status) surfaceStatus;
    decltype(&cairo_surface_destroy) surfaceDestroy;
    decltype(&cairo_create) create;
    decltype(&cairo_destroy) destroy;
    decltype(&cairo_scale) scale;
    decltype(&cairo_set_source_rgba) setSourceRgba;
    decltype(&cairo_rectangle) rectangle;
    decltype(&cairo_fill) fill;
    decltype(&cairo_status_to_string) statusToString;
};

// Loads libcairo once per process (threads may ask at the same time) and stays loaded. Throws
// InputOutputError when the library or one of its functions cannot be found.
const CairoFunctions& cairoFunctions();

}  // namespace pmphost
