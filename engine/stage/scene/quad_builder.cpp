/*
 * Fills a quad's four vertices on the CPU. Callers such as Scale9Sprite::draw compute the colour
 * bytes once, then pass them for each quad.
 */
#include "stage/scene/quad_builder.h"

namespace stage {

void premultipliedColor(const Color3B& color, uint8_t opacity, uint8_t out[4]) {
    // Adding 127 rounds to nearest: 5 at opacity 200 gives 1127 / 255 = 4, where truncation would
    // give 3.
    out[0] = uint8_t((color.r * opacity + 127) / 255);
    out[1] = uint8_t((color.g * opacity + 127) / 255);
    out[2] = uint8_t((color.b * opacity + 127) / 255);
    out[3] = opacity;
}

void makeQuad(Quad& quad, const AffineTransform& m, const Rect& local, float u0, float v0, float u1, float v1,
              const uint8_t color[4]) {
    const float x0 = local.getMinX(), x1 = local.getMaxX();
    const float y0 = local.getMinY(), y1 = local.getMaxY();
    // The larger y is paired with v0 below, since node y runs up while v runs down.
    auto set = [&](V3F_C4B_T2F& v, float x, float y, float u, float t) {
        v.x = m.a * x + m.c * y + m.tx;
        v.y = m.b * x + m.d * y + m.ty;
        v.z = 0;
        v.r = color[0];
        v.g = color[1];
        v.b = color[2];
        v.a = color[3];
        v.u = u;
        v.v = t;
    };
    set(quad.tl, x0, y1, u0, v0);
    set(quad.bl, x0, y0, u0, v1);
    set(quad.tr, x1, y1, u1, v0);
    set(quad.br, x1, y0, u1, v1);
}

}  // namespace stage
