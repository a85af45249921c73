/*
 * Copies chosen parts of a nail and exchanges them with what the nail holds at the moment. m_parts
 * records which parts are kept, and swapWith() leaves the others on the nail alone. Each swap
 * keeps what it replaced, so a second one brings the earlier contents back.
 */
#include "layer/NailSnapshot.h"

#include "layer/NailNode.h"

NailSnapshot NailSnapshot::capture(NailNode* nail, unsigned parts) {
    NailSnapshot s;
    if (!nail) return s;
    s.m_parts = parts;
    if (parts & NailPart::kPolish) s.m_polish = CanvasRegion::copyWhole(nail->getPolishNode()->getCanvas());
    if (parts & NailPart::kSticker) s.m_sticker = CanvasRegion::copyWhole(nail->geStrikerNode()->getCanvas());
    if (parts & NailPart::kDecos) s.m_decos = captureDecos(nail);
    return s;
}

NailSnapshot NailSnapshot::fromPolishRegion(CanvasRegion region) {
    NailSnapshot s;
    s.m_parts = NailPart::kPolish;
    s.m_polish = std::move(region);
    return s;
}

void NailSnapshot::swapWith(NailNode* nail) {
    if (!nail) return;
    if ((m_parts & NailPart::kPolish) && m_polish.valid()) {
        stage::RenderTexture* canvas = nail->getPolishNode()->getCanvas();
        // The present pixels are read before write() covers them, and only over the kept
        // rectangle, so the next swap puts back just that area.
        CanvasRegion now = CanvasRegion::copy(canvas, m_polish.rect());
        m_polish.write(canvas);
        m_polish = std::move(now);
    }
    if ((m_parts & NailPart::kSticker) && m_sticker.valid()) {
        stage::RenderTexture* canvas = nail->geStrikerNode()->getCanvas();
        CanvasRegion now = CanvasRegion::copy(canvas, m_sticker.rect());
        m_sticker.write(canvas);
        m_sticker = std::move(now);
    }
    if (m_parts & NailPart::kDecos) {
        // Captured before restoreDecos() changes the nail, or the present decorations would be
        // lost.
        std::vector<DecoState> now = captureDecos(nail);
        restoreDecos(nail, m_decos);
        m_decos = std::move(now);
    }
}

size_t NailSnapshot::bytes() const {
    return m_polish.bytes() + m_sticker.bytes() + m_decos.capacity() * sizeof(DecoState);
}

bool NailSnapshot::compact() { return m_polish.compact() || m_sticker.compact(); }
