#include "stage/renderer/quad_trim.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "stage/renderer/texture2d.h"

namespace stage {

namespace {

bool sameColor(const V3F_C4B_T2F& a, const V3F_C4B_T2F& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Whether a + d and b + c agree to within a small share of the values' size.
bool parallelogram(float a, float b, float c, float d) {
    const float scale = std::max({std::fabs(a), std::fabs(b), std::fabs(c), std::fabs(d), 1.0f});
    return std::fabs((a + d) - (b + c)) <= scale * 1e-5f;
}

// a at 0, b at 1: exact at both ends, so a side that is not trimmed keeps its vertices; and a
// when a and b agree, so an upright quad stays upright.
float mix(float a, float b, float t) { return a == b ? a : a * (1 - t) + b * t; }

// The part [lo, hi] of the quad's parameter (0 at the start edge, 1 at the end edge) whose
// texture coordinate, running from c0 to c1, lies within [first, last] (texture coordinates).
void visibleSpan(float c0, float c1, float first, float last, float& lo, float& hi) {
    if (c0 == c1) {  // the whole quad samples one column (row) of texels
        lo = 0;
        hi = (c0 >= first && c0 <= last) ? 1 : -1;
        return;
    }
    const float a = (first - c0) / (c1 - c0), b = (last - c0) / (c1 - c0);
    lo = std::max(0.0f, std::min(a, b));
    hi = std::min(1.0f, std::max(a, b));
}

}  // namespace

bool zeroSourceKeepsTarget(const BlendFunc& blend) {
    return blend.dst == blend::ONE || blend.dst == blend::ONE_MINUS_SRC_ALPHA ||
           blend.dst == blend::ONE_MINUS_SRC_COLOR;
}

QuadTrim trimToVisibleTexels(Quad& q, const Texture2D& texture) {
    const int tw = texture.getPixelsWide(), th = texture.getPixelsHigh();
    const TexelBox& box = texture.getVisibleBox();
    if (tw <= 0 || th <= 0) return QuadTrim::Whole;
    if (box.empty()) return QuadTrim::Invisible;
    if (box.x == 0 && box.y == 0 && box.w == tw && box.h == th) return QuadTrim::Whole;
    if (!sameColor(q.tl, q.bl) || !sameColor(q.tl, q.tr) || !sameColor(q.tl, q.br)) return QuadTrim::Whole;
    // u along the top and bottom edges, v along the left and right ones.
    if (q.tl.u != q.bl.u || q.tr.u != q.br.u || q.tl.v != q.tr.v || q.bl.v != q.br.v) return QuadTrim::Whole;
    if (!parallelogram(q.tl.x, q.tr.x, q.bl.x, q.br.x) || !parallelogram(q.tl.y, q.tr.y, q.bl.y, q.br.y) ||
        q.tl.z != q.bl.z || q.tl.z != q.tr.z || q.tl.z != q.br.z)
        return QuadTrim::Whole;

    // The visible box with its margin, in texture coordinates. Where the box reaches the
    // texture's edge, sampling beyond the edge reads the edge's texels: no limit on that side.
    const float far = std::numeric_limits<float>::infinity();
    const float u0 = box.x == 0 ? -far : (float(box.x) - kTrimMarginTexels) / float(tw);
    const float u1 = box.x + box.w == tw ? far : (float(box.x + box.w) + kTrimMarginTexels) / float(tw);
    const float v0 = box.y == 0 ? -far : (float(box.y) - kTrimMarginTexels) / float(th);
    const float v1 = box.y + box.h == th ? far : (float(box.y + box.h) + kTrimMarginTexels) / float(th);
    float s0, s1, t0, t1;  // s from the left edge (tl) to the right (tr), t from the top to the bottom
    visibleSpan(q.tl.u, q.tr.u, u0, u1, s0, s1);
    visibleSpan(q.tl.v, q.bl.v, v0, v1, t0, t1);
    if (s0 >= s1 || t0 >= t1) return QuadTrim::Invisible;
    if (s0 <= 0 && s1 >= 1 && t0 <= 0 && t1 >= 1) return QuadTrim::Whole;

    const Quad whole = q;
    auto corner = [&](V3F_C4B_T2F& out, float s, float t) {
        out.x = mix(mix(whole.tl.x, whole.tr.x, s), mix(whole.bl.x, whole.br.x, s), t);
        out.y = mix(mix(whole.tl.y, whole.tr.y, s), mix(whole.bl.y, whole.br.y, s), t);
        out.u = mix(whole.tl.u, whole.tr.u, s);
        out.v = mix(whole.tl.v, whole.bl.v, t);
    };
    corner(q.tl, s0, t0);
    corner(q.tr, s1, t0);
    corner(q.bl, s0, t1);
    corner(q.br, s1, t1);
    return QuadTrim::Trimmed;
}

bool splitAtOpaqueTexels(const Quad& q, const Texture2D& texture, float minSide, OpaqueSplit& out) {
    const TexelBox& box = texture.getOpaqueBox();
    const int tw = texture.getPixelsWide(), th = texture.getPixelsHigh();
    if (box.empty() || tw <= 0 || th <= 0) return false;
    if (!sameColor(q.tl, q.bl) || !sameColor(q.tl, q.tr) || !sameColor(q.tl, q.br)) return false;
    if (q.tl.x != q.bl.x || q.tr.x != q.br.x || q.tl.y != q.tr.y || q.bl.y != q.br.y) return false;
    if (q.tl.u != q.bl.u || q.tr.u != q.br.u || q.tl.v != q.tr.v || q.bl.v != q.br.v) return false;
    if (q.tl.z != q.bl.z || q.tl.z != q.tr.z || q.tl.z != q.br.z) return false;
    if (q.tl.u == q.tr.u || q.tl.v == q.bl.v) return false;

    // The box shrunk by a texel, in texture coordinates: bilinear filtering at a sample point
    // half a texel from the box's edge already reads a texel beyond it. At the texture's edge
    // sampling beyond it reads the edge's texels, which are in the box: nothing to shrink there.
    const float u0 = float(box.x + (box.x > 0 ? 1 : 0)) / float(tw);
    const float u1 = float(box.x + box.w - (box.x + box.w < tw ? 1 : 0)) / float(tw);
    const float v0 = float(box.y + (box.y > 0 ? 1 : 0)) / float(th);
    const float v1 = float(box.y + box.h - (box.y + box.h < th ? 1 : 0)) / float(th);
    float s0, s1, t0, t1;  // the middle's span from the left (top) edge to the right (bottom) one
    visibleSpan(q.tl.u, q.tr.u, u0, u1, s0, s1);
    visibleSpan(q.tl.v, q.bl.v, v0, v1, t0, t1);
    if (s0 >= s1 || t0 >= t1) return false;
    if ((s1 - s0) * std::fabs(q.tr.x - q.tl.x) < minSide || (t1 - t0) * std::fabs(q.bl.y - q.tl.y) < minSide)
        return false;

    // The grid's lines: the quad's own edges outside, the middle's inside.
    const float xs[4] = {q.tl.x, mix(q.tl.x, q.tr.x, s0), mix(q.tl.x, q.tr.x, s1), q.tr.x};
    const float us[4] = {q.tl.u, mix(q.tl.u, q.tr.u, s0), mix(q.tl.u, q.tr.u, s1), q.tr.u};
    const float ys[4] = {q.tl.y, mix(q.tl.y, q.bl.y, t0), mix(q.tl.y, q.bl.y, t1), q.bl.y};
    const float vs[4] = {q.tl.v, mix(q.tl.v, q.bl.v, t0), mix(q.tl.v, q.bl.v, t1), q.bl.v};
    auto cell = [&](int column, int row) {
        Quad c = q;
        auto place = [&](V3F_C4B_T2F& v, int i, int j) {
            v.x = xs[i];
            v.u = us[i];
            v.y = ys[j];
            v.v = vs[j];
        };
        place(c.tl, column, row);
        place(c.bl, column, row + 1);
        place(c.tr, column + 1, row);
        place(c.br, column + 1, row + 1);
        return c;
    };
    // Cells of no width or height (the middle reaching the quad's edge) draw nothing.
    out.aroundCount = 0;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1)
                out.middle = cell(1, 1);
            else if (xs[column] != xs[column + 1] && ys[row] != ys[row + 1])
                out.around[out.aroundCount++] = cell(column, row);
        }
    return true;
}

}  // namespace stage
