#include "Depends/Scribble/ScribbleShaders.h"

namespace ScribbleShaders {

// The standard sprite vertex shader, which also hands each pixel its place in the canvas. Dabs
// are drawn in canvas pixels, so that place is all the fragment shaders need to find the target
// pixel under it: no per-dab value, and the dabs of a stroke can share one draw.
const char* const kPainterVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_PMatrix;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
varying vec2 v_canvasPos;
void main() {
    gl_Position = u_PMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
    v_canvasPos = a_position.xy;
}
)";

// Texture coordinates run from the top-left corner of a picture, y downwards. A canvas pixel
// at (x, y) lies at (x + o.x, o.y - y) in the target picture, o being v_targetOrigin: for a dab
// centred on p that is the brush picture's offset inside the target plus the place inside the
// brush, in picture units.
const char* const kBrushFragment = R"(
#ifdef GL_ES
precision highp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
varying vec2 v_canvasPos;

uniform sampler2D s_texture_brush;
uniform vec2 v_texSize_brush;
uniform float f_alpha_value_brush;

uniform sampler2D s_texture_target;
uniform vec2 v_texSize_target;
uniform float f_alpha_value_target;
uniform vec2 v_targetOrigin;

uniform int v_solid_brush;
uniform float v_solid_rate;

void main()
{
    vec4 brush = texture2D(s_texture_brush, v_texCoord);
    if (brush.a <= f_alpha_value_brush)
        discard;

    vec2 uv = vec2(v_canvasPos.x + v_targetOrigin.x, v_targetOrigin.y - v_canvasPos.y) /
              v_texSize_target;
    vec4 target = texture2D(s_texture_target, uv);
    // Strictly less: a threshold of 0 rejects no target pixel, not even a transparent one.
    if (target.a < f_alpha_value_target)
        discard;

    if (v_solid_brush != 0) {
        gl_FragColor = v_fragmentColor * target * brush.a;
    } else {
        // Soft brushes carry their coverage in the red channel.
        gl_FragColor = v_fragmentColor * vec4(target.r * brush.r, target.g * brush.r,
                                              target.b * brush.r,
                                              target.a * brush.r * v_solid_rate);
    }
}
)";

const char* const kShapeFragment = R"(
#ifdef GL_ES
precision highp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
varying vec2 v_canvasPos;

uniform sampler2D s_texture_brush;
uniform vec2 v_texSize_brush;
uniform float f_alpha_value_brush;

uniform sampler2D s_texture_target;
uniform vec2 v_texSize_target;
uniform float f_alpha_value_target;
uniform vec2 v_targetOrigin;

uniform int v_solid_brush;

uniform sampler2D s_texture_shape;
uniform vec2 v_texSize_shape;
uniform vec4 v_color_target;
uniform int v_taret_type_color;

void main()
{
    vec4 brush = texture2D(s_texture_brush, v_texCoord);
    if (brush.a <= f_alpha_value_brush)
        discard;

    // The pixel's place in shape units, from the shape's top-left corner; the target picture
    // is laid on the same corner.
    vec2 o = vec2(v_canvasPos.x + v_targetOrigin.x, v_targetOrigin.y - v_canvasPos.y);

    // Both pictures are sampled unconditionally so that no texture read sits in a branch.
    vec4 picture = texture2D(s_texture_target, o / v_texSize_target);
    vec4 color = (v_taret_type_color == 0) ? picture : v_color_target;

    // The mask only gates: any alpha above zero lets the pixel through at full strength.
    vec4 mask = texture2D(s_texture_shape, o / v_texSize_shape);
    if (mask.a == 0.0)
        discard;

    vec4 paint = color * brush.a * v_fragmentColor;
    if (v_solid_brush != 0) {
        gl_FragColor = paint;
    } else {
        gl_FragColor = vec4(paint.rgb, paint.a * length(v_texCoord) / 2.0);
    }
}
)";

}  // namespace ScribbleShaders
