// One finger on the screen. Locations are in world (design) coordinates, y up.
#pragma once

#include "stage/base/ref.h"
#include "stage/base/types.h"

namespace stage {

class Touch : public Ref {
public:
    Touch() = default;
    int getId() const { return m_id; }
    Vec2 getLocation() const { return m_point; }
    Vec2 getPreviousLocation() const { return m_prevPoint; }
    Vec2 getStartLocation() const { return m_startPoint; }
    Vec2 getDelta() const { return m_point - m_prevPoint; }
    // Sets the id and the first location (previous and start become the same point).
    void setTouchInfo(int id, const Vec2& point);
    // Moves the touch: the old location becomes the previous one.
    void moveTo(const Vec2& point);

private:
    int m_id = 0;
    Vec2 m_point, m_prevPoint, m_startPoint;
};

}  // namespace stage
