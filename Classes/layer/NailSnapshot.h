// The parts of one nail that the player changes: the polish canvas, the sticker canvas and the
// decorations. A snapshot keeps some of them (a stroke only the rectangle it painted) and can
// swap them with what the nail holds now, which is how undo and redo of a nail step work.
#pragma once

#include <vector>

#include "layer/CanvasRegion.h"
#include "layer/DecoState.h"

class NailNode;

namespace NailPart {
constexpr unsigned kPolish = 1;
constexpr unsigned kSticker = 2;
constexpr unsigned kDecos = 4;
constexpr unsigned kAll = kPolish | kSticker | kDecos;
}  // namespace NailPart

class NailSnapshot {
public:
    NailSnapshot() = default;
    // The whole of each part in `parts`.
    static NailSnapshot capture(NailNode* nail, unsigned parts);
    // Only the polish rectangle, from a copy of the polish canvas taken before the stroke.
    static NailSnapshot fromPolishRegion(CanvasRegion region);

    // Puts the kept parts onto the nail and keeps what was there instead.
    void swapWith(NailNode* nail);
    size_t bytes() const;
    bool compact();
    const CanvasRegion& polish() const { return m_polish; }
    const CanvasRegion& sticker() const { return m_sticker; }
    const std::vector<DecoState>& decos() const { return m_decos; }
    void setDecos(std::vector<DecoState> decos) {
        m_decos = std::move(decos);
        m_parts |= NailPart::kDecos;
    }

private:
    unsigned m_parts = 0;
    CanvasRegion m_polish;
    CanvasRegion m_sticker;
    std::vector<DecoState> m_decos;
};
