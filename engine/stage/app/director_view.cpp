// The application hands its window to the director here, so the director (below app/) knows the
// view only as a View.
#include "stage/app/gl_view.h"
#include "stage/scene/director.h"

namespace stage {

void Director::setOpenGLView(GLView* view) {
    setView(view);
    m_glView = view;
}

}  // namespace stage
