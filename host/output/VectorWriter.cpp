#include "output/VectorWriter.h"

#include <memory>
#include <string>

#include "base/HostError.h"
#include "image/DarkRectangles.h"
#include "output/CairoLibrary.h"

namespace pmphost {
namespace {

cairo_status_t writeToStream(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<ByteSink*>(closure);
    out->write(reinterpret_cast<const char*>(data), length);
    return out->good() ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// Cairo is loaded before any surface or context exists, so the deleters can look it up.
struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairoFunctions().surfaceDestroy(surface); }
};
struct ContextRelease {
    void operator()(cairo_t* context) const { cairoFunctions().destroy(context); }
};

void setColour(const CairoFunctions& cairo, cairo_t* context, const Rgba& colour) {
    cairo.setSourceRgba(context, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0,
                        colour.alpha / 255.0);
}

// Draws in pixel coordinates, scaled to points.
void draw(const CairoFunctions& cairo, cairo_t* context, const MonoBitmap& bitmap,
          const ImageColours& colours, double pointsPerPixel) {
    cairo.scale(context, pointsPerPixel, pointsPerPixel);
    if (!colours.light.isTransparent()) {
        setColour(cairo, context, colours.light);
        cairo.rectangle(context, 0, 0, static_cast<double>(bitmap.width()),
                        static_cast<double>(bitmap.height()));
        cairo.fill(context);
    }
    for (const PixelBox& box : darkRectangles(bitmap)) {
        cairo.rectangle(context, static_cast<double>(box.left), static_cast<double>(box.top),
                        static_cast<double>(box.width()), static_cast<double>(box.height()));
    }
    setColour(cairo, context, colours.dark);
    cairo.fill(context);
}

}  // namespace

VectorWriter::VectorWriter(Kind vectorKind, const ImageColours& imageColours)
    : kind(vectorKind), colours(imageColours) {
    if (kind == Kind::eps && !(colours.dark.isOpaque() && colours.light.isOpaque())) {
        throw UsageError("EPS has no transparency: give opaque --fg and --bg colours, or use PDF");
    }
}

void VectorWriter::write(const MonoBitmap& bitmap, std::optional<double> pixelsPerInch, ByteSink& out) const {
    const double pointsPerPixel = isUsableResolution(pixelsPerInch) ? 72.0 / *pixelsPerInch : 1.0;
    const double width = static_cast<double>(bitmap.width()) * pointsPerPixel;
    const double height = static_cast<double>(bitmap.height()) * pointsPerPixel;
    const CairoFunctions& cairo = cairoFunctions();
    const std::unique_ptr<cairo_surface_t, SurfaceRelease> surface(
        kind == Kind::eps ? cairo.psSurfaceCreateForStream(writeToStream, &out, width, height)
                          : cairo.pdfSurfaceCreateForStream(writeToStream, &out, width, height));
    const char* const name = kind == Kind::eps ? "EPS" : "PDF";
    if (kind == Kind::eps) {
        cairo.psSurfaceSetEps(surface.get(), 1);
    }
    {
        const std::unique_ptr<cairo_t, ContextRelease> context(cairo.create(surface.get()));
        draw(cairo, context.get(), bitmap, colours, pointsPerPixel);
    }
    cairo.surfaceFinish(surface.get());
    const cairo_status_t status = cairo.surfaceStatus(surface.get());
    if (status != CAIRO_STATUS_SUCCESS || !out.good()) {
        throw InputOutputError(
            std::string("cannot write the ") + name +
            " image: " + (status != CAIRO_STATUS_SUCCESS ? cairo.statusToString(status) : "write failed"));
    }
}

}  // namespace pmphost
