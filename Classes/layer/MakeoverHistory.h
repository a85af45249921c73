// The make screen's undo history: one line of steps per nail for the close-up (strokes,
// stickers, decoration changes, wiping the nail) and one line of whole-hand steps for the hand
// and decorate views (shape and length, apply to all, ring and bracelet).
//
// Strokes are recorded without copying whole canvases: when a stroke starts, the polish canvas
// is copied on the GPU into a spare canvas; when it ends, only the rectangle its dabs touched
// is read back from that copy, between frames (until then the step borrows the rectangle from
// the spare). When nothing but the last stroke has drawn into the canvas since it was copied,
// only that stroke's rectangle is copied again, between frames once the step has read it back
// (or at the next stroke's start, when that comes first). The spare canvas is kept only while
// the close-up is shown. Raw pixels are packed with zlib between frames (update()), and the
// whole history is kept under kMemoryBudget by dropping the oldest steps.
//
// Decoration moves, turns, scales and drops are seen by a touch observer: the nail's
// decorations are noted when a touch starts in the close-up and compared once every finger is
// lifted and the touch's own reports have run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "layer/CanvasRegion.h"
#include "layer/DecoState.h"
#include "layer/UndoStack.h"
#include "stage/base/ref_ptr.h"

namespace stage {
class EventListenerTouchOneByOne;
class RenderTexture;
}  // namespace stage

class NailNode;
class ScrribbleTouchShapeNode;
class SingleFingerBase;

class MakeoverHistory {
public:
    static constexpr size_t kMemoryBudget = size_t(48) << 20;

    explicit MakeoverHistory(SingleFingerBase* workspace);
    ~MakeoverHistory();
    MakeoverHistory(const MakeoverHistory&) = delete;
    MakeoverHistory& operator=(const MakeoverHistory&) = delete;

    UndoStack& nailStack(int finger);
    UndoStack& handStack() { return m_hand; }

    // Close-up steps. `change` runs between taking the parts (NailPart::...) and recording.
    void recordNail(int finger, unsigned parts, const std::function<void()>& change);
    // Apply to all: the four other nails as they are now, with their own history lines.
    void recordApplyAll(int sourceFinger);
    void pushHand(std::unique_ptr<UndoStep> step);

    // finger 1..5: that nail's line; 0: the whole-hand line. False when there was nothing
    // to do (or a stroke is still being painted).
    bool undo(int finger);
    bool redo(int finger);
    bool canUndo(int finger);
    bool canRedo(int finger);

    // A stroke is being painted and has put paint on its nail. (A touch that began as a
    // stroke but only pressed a button, such as undo itself, painted nothing.)
    bool strokeActive() const;
    // Whether the spare canvas strokes are copied into is held now (only in the close-up).
    bool holdsStrokeCopy() const { return m_pStrokeCopy != nullptr; }
    // Whether the spare holds the nail's canvas as it is now, so a stroke starting now copies
    // nothing.
    bool strokeCopyIsCurrent() const;
    // Between frames: packs one raw snapshot, checks a finished decoration gesture, keeps the
    // memory budget.
    void update();
    size_t bytes();
    // Counts every step recorded, undone or redone (the autosave watches it).
    uint64_t changes() const { return m_changes; }
    void clear();
    // Called after every change of the history (the buttons grey themselves).
    void setChangeListener(const std::function<void()>& listener) { m_fChanged = listener; }

private:
    void strokeBegan(NailNode* nail);
    void strokeEnded(NailNode* nail);
    // After a stroke on `canvas` that painted only inside `painted`: what the spare now holds.
    void noteSpare(stage::RenderTexture* canvas, const PixelRect& painted);
    // Between strokes: copies the last stroke's rectangle into the spare again, so that the
    // next stroke's start, which the child waits for, has nothing to copy.
    void refreshSpare();
    void push(UndoStack& stack, std::unique_ptr<UndoStep> step);
    void changed();
    void keepBudget();
    int fingerOf(const NailNode* nail) const;
    NailNode* nail(int finger) const;
    void gestureBegan();
    void gestureEnded();
    void checkGesture();

    SingleFingerBase* m_pWorkspace;  // not owned; outlives the history (both belong to one screen)
    std::map<int, UndoStack> m_nails;
    UndoStack m_hand;
    uint64_t m_serial = 0;
    uint64_t m_changes = 0;
    std::function<void()> m_fChanged;

    stage::RefPtr<stage::RenderTexture> m_pStrokeCopy;
    // The last stroke's step while it reads its rectangle from the spare.
    CanvasRegion::Lease m_spareLease;
    NailNode* m_pStrokeNail = nullptr;
    // What the spare holds between strokes: m_pSpareOf as it stood at content version
    // m_uSpareVersion, except in m_spareStale, where the last stroke painted. Null when unknown.
    const stage::RenderTexture* m_pSpareOf = nullptr;
    uint64_t m_uSpareVersion = 0;
    PixelRect m_spareStale;
    // Cleared when a step is recorded, undone or redone while a stroke is being painted: such a
    // step may have drawn into the canvas outside the stroke's rectangle.
    bool m_bStrokeAlone = false;

    stage::RefPtr<stage::EventListenerTouchOneByOne> m_pObserver;
    int m_iGestureTouches = 0;
    bool m_bGestureCheck = false;
    int m_iGestureFinger = 0;
    std::vector<DecoState> m_gestureBaseline;
};
