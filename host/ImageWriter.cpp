#include "ImageWriter.h"

#include "HostError.h"
#include "PbmWriter.h"
#include "SvgWriter.h"
#if defined(PMPHOST_HAVE_PNG)
#include "PngWriter.h"
#endif

namespace pmphost {

std::unique_ptr<ImageWriter> makeImageWriter(ImageFormat format) {
    switch (format) {
        case ImageFormat::png:
#if defined(PMPHOST_HAVE_PNG)
            return std::make_unique<PngWriter>();
#else
            throw UsageError("this pmphost was built without libpng and cannot write PNG; use SVG or PBM");
#endif
        case ImageFormat::svg:
            return std::make_unique<SvgWriter>();
        case ImageFormat::pbm:
            return std::make_unique<PbmWriter>();
    }
    throw UsageError("unknown image format");
}

}  // namespace pmphost
