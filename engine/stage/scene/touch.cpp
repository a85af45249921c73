/*
 * Keeps a touch's current, previous and start points, so getDelta spans one move.
 */
#include "stage/scene/touch.h"

namespace stage {

void Touch::setTouchInfo(int id, const Vec2& point) {
    m_id = id;
    m_point = m_prevPoint = m_startPoint = point;
}

void Touch::moveTo(const Vec2& point) {
    m_prevPoint = m_point;
    m_point = point;
}

}  // namespace stage
