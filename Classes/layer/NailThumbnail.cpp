/*
 * Shrinks a canvas picture by averaging square blocks of pixels on the CPU and uploads the means
 * as a new texture. The averaging factor comes from the scale at which the picture is shown, so a
 * caller picks the factor first and then asks for the copy.
 */
#include "layer/NailThumbnail.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "stage.h"

namespace nail_thumbnail {

int averagingFactor(float screenScale) {
    // Written as a negated comparison so that NaN also gives 1.
    if (!(screenScale > 0)) return 1;
    // A scale of 0.19 gives 5.26, so blocks of 5 x 5.
    const int factor = int(std::floor(1.0f / screenScale));
    return std::clamp(factor, 1, kMaxFactor);
}

stage::Texture2D* averagedCopy(stage::RenderTexture* canvas, int factor) {
    if (!canvas || factor < 1) return nullptr;
    // Rows top first, as a texture made from pixels expects them; the colours are
    // premultiplied, which is what averaging needs.
    stage::Image* image = canvas->newImage(true);
    if (!image) return nullptr;
    const int w = image->getWidth(), h = image->getHeight();
    // Rounded up: 10 texels by a factor of 4 give 3 blocks, the last averaging 2.
    const int sw = (w + factor - 1) / factor, sh = (h + factor - 1) / factor;
    std::vector<uint8_t> small(size_t(sw) * size_t(sh) * 4);
    const uint8_t* src = image->getData();
    for (int y = 0; y < sh; ++y) {
        for (int x = 0; x < sw; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            unsigned count = 0;
            for (int yy = y * factor; yy < std::min(h, (y + 1) * factor); ++yy) {
                for (int xx = x * factor; xx < std::min(w, (x + 1) * factor); ++xx) {
                    const uint8_t* p = src + (size_t(yy) * size_t(w) + size_t(xx)) * 4;
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                    ++count;
                }
            }
            uint8_t* out = small.data() + (size_t(y) * size_t(sw) + size_t(x)) * 4;
            // Adding half the count rounds to nearest.
            for (int c = 0; c < 4; ++c) out[c] = uint8_t((sum[c] + count / 2) / count);
        }
    }
    image->release();
    auto* texture = new stage::Texture2D();
    if (!texture->initWithData(small.data(), sw, sh)) {
        texture->release();
        return nullptr;
    }
    texture->setAntiAliasTexParameters();
    texture->autorelease();
    return texture;
}

}  // namespace nail_thumbnail
