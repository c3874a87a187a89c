#include "richtext/picture/decode_policy.h"

#include <algorithm>
#include <cmath>

namespace jov::richtext {

bool inflatesTooFar(Size size, size_t fileBytes) {
    if (size.width <= 0 || size.height <= 0) return false;
    const int64_t pixels = size.area();
    if (pixels <= kPixelsAlwaysDecoded) return false;
    // pixels > fileBytes * kPixelsPerFileByte, without a product that could overflow.
    return uint64_t(pixels - 1) / kPixelsPerFileByte >= fileBytes;
}

Size decodeSize(Size intrinsic, Size drawn, int64_t maxPixels) {
    if (intrinsic.width <= 0 || intrinsic.height <= 0 || drawn.width <= 0 || drawn.height <= 0) return {};
    Size size{std::min(intrinsic.width, drawn.width), std::min(intrinsic.height, drawn.height)};
    maxPixels = std::max<int64_t>(maxPixels, 1);
    if (size.area() <= maxPixels) return size;
    const double scale = std::sqrt(double(maxPixels) / double(size.area()));
    // Rounded down, so that the product stays within; a side raised to 1 holds the other to the bound.
    int width = std::max(1, int(size.width * scale)), height = std::max(1, int(size.height * scale));
    if (height == 1) width = int(std::min<int64_t>(width, maxPixels));
    if (width == 1) height = int(std::min<int64_t>(height, maxPixels));
    return {width, height};
}

}  // namespace jov::richtext
