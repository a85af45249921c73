// The limit of a frame: raw GL, no engine, clearing the screen and drawing a given number of
// full-screen layers (a screen-sized picture with soft alpha, blended as our sprites are, with
// linear filtering), then glFinish. A fractional count draws the last layer over that share of
// the screen's height, so the limit covers exactly as many pixels as the frame it is set against.
#pragma once

#include <GLES2/gl2.h>

namespace bench {

class RawLayers {
public:
    // For the current GL context's screen of width x height pixels.
    RawLayers(int width, int height);
    ~RawLayers();
    RawLayers(const RawLayers&) = delete;
    RawLayers& operator=(const RawLayers&) = delete;

    bool ok() const { return m_program != 0; }
    // One frame: clear, `layers` full-screen layers, glFinish.
    void frame(double layers);

private:
    int m_width, m_height;
    GLuint m_program = 0, m_texture = 0, m_buffer = 0;
};

}  // namespace bench
