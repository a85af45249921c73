#include "layer/MakeoverHistory.h"

#include <cmath>

#include "layer/NailNode.h"
#include "layer/NailSnapshot.h"
#include "layer/SingleFingerBase.h"
#include "stage.h"

namespace {

constexpr int kFirstFinger = 1;
constexpr int kLastFinger = 5;
// Ahead of every screen's listeners, so the observer sees each touch before anything reacts.
constexpr int kObserverPriority = -1000;

// A step on one nail: the parts it changed, as they were before (or after, once undone).
class NailStep : public UndoStep {
public:
    NailStep(NailNode* nail, NailSnapshot kept) : m_pNail(nail), m_kept(std::move(kept)) {}
    void swap() override { m_kept.swapWith(m_pNail); }
    size_t bytes() const override { return sizeof(*this) + m_kept.bytes(); }
    bool compact() override { return m_kept.compact(); }

private:
    NailNode* m_pNail;  // a child of the workspace, which lives as long as the history
    NailSnapshot m_kept;
};

// Apply to all: the four nails it replaced, each with its own history line as it stood.
class ApplyAllStep : public UndoStep {
public:
    struct Target {
        int finger = 0;
        NailNode* nail = nullptr;
        NailSnapshot kept;
        UndoStack line;
    };
    ApplyAllStep(MakeoverHistory& history, std::vector<Target> targets)
        : m_history(history), m_targets(std::move(targets)) {}
    void swap() override {
        for (Target& t : m_targets) {
            t.kept.swapWith(t.nail);
            std::swap(t.line, m_history.nailStack(t.finger));
        }
    }
    size_t bytes() const override {
        size_t total = sizeof(*this);
        for (const Target& t : m_targets) total += t.kept.bytes() + t.line.bytes();
        return total;
    }
    bool compact() override {
        for (Target& t : m_targets) {
            if (t.kept.compact() || t.line.compactOne()) return true;
        }
        return false;
    }

private:
    MakeoverHistory& m_history;
    std::vector<Target> m_targets;
};

stage::Director* director() { return stage::Director::getInstance(); }

}  // namespace

MakeoverHistory::MakeoverHistory(SingleFingerBase* workspace) : m_pWorkspace(workspace) {
    for (int f = kFirstFinger; f <= kLastFinger; ++f) {
        m_nails[f];
        if (NailNode* n = nail(f)) {
            n->getPolishNode()->setStrokeListener([this, n](ScrribbleTouchShapeNode*, bool began) {
                if (began) {
                    strokeBegan(n);
                } else {
                    strokeEnded(n);
                }
            });
        }
    }
    auto* observer = stage::EventListenerTouchOneByOne::create();
    observer->setSwallowTouches(false);
    observer->onTouchBegan = [this](stage::Touch*, stage::Event*) {
        if (!m_pWorkspace || !m_pWorkspace->isVisible() || !m_pWorkspace->isRunning()) return false;
        gestureBegan();
        return true;
    };
    observer->onTouchEnded = [this](stage::Touch*, stage::Event*) { gestureEnded(); };
    observer->onTouchCancelled = [this](stage::Touch*, stage::Event*) { gestureEnded(); };
    m_pObserver = observer;
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(observer, kObserverPriority);
}

MakeoverHistory::~MakeoverHistory() {
    director()->getEventDispatcher()->removeEventListener(m_pObserver.get());
    for (int f = kFirstFinger; f <= kLastFinger; ++f) {
        if (NailNode* n = nail(f)) n->getPolishNode()->setStrokeListener(nullptr);
    }
}

NailNode* MakeoverHistory::nail(int finger) const {
    return m_pWorkspace ? m_pWorkspace->getNail(finger) : nullptr;
}

int MakeoverHistory::fingerOf(const NailNode* n) const {
    for (int f = kFirstFinger; f <= kLastFinger; ++f) {
        if (nail(f) == n) return f;
    }
    return 0;
}

UndoStack& MakeoverHistory::nailStack(int finger) { return m_nails[finger]; }

void MakeoverHistory::push(UndoStack& stack, std::unique_ptr<UndoStep> step) {
    step->serial = ++m_serial;
    stack.push(std::move(step));
    changed();
    keepBudget();
}

void MakeoverHistory::changed() {
    ++m_changes;
    if (m_pStrokeNail) m_bStrokeAlone = false;
    // A step done by a tap (undo, a sticker, a new gem) must not look like a gesture of its own.
    if (m_iGestureTouches > 0 || m_bGestureCheck) m_gestureBaseline = captureDecos(nail(m_iGestureFinger));
    if (m_fChanged) m_fChanged();
}

void MakeoverHistory::recordNail(int finger, unsigned parts, const std::function<void()>& change) {
    NailNode* n = nail(finger);
    if (!n) {
        if (change) change();
        return;
    }
    NailSnapshot before = NailSnapshot::capture(n, parts);
    if (change) change();
    push(nailStack(finger), std::make_unique<NailStep>(n, std::move(before)));
}

void MakeoverHistory::recordApplyAll(int sourceFinger) {
    std::vector<ApplyAllStep::Target> targets;
    for (int f = kFirstFinger; f <= kLastFinger; ++f) {
        NailNode* n = nail(f);
        if (f == sourceFinger || !n) continue;
        ApplyAllStep::Target t;
        t.finger = f;
        t.nail = n;
        t.kept = NailSnapshot::capture(n, NailPart::kAll);
        std::swap(t.line, nailStack(f));
        targets.push_back(std::move(t));
    }
    push(m_hand, std::make_unique<ApplyAllStep>(*this, std::move(targets)));
}

void MakeoverHistory::pushHand(std::unique_ptr<UndoStep> step) {
    if (step) push(m_hand, std::move(step));
}

bool MakeoverHistory::canUndo(int finger) {
    return !strokeActive() && (finger == 0 ? m_hand : nailStack(finger)).canUndo();
}

bool MakeoverHistory::canRedo(int finger) {
    return !strokeActive() && (finger == 0 ? m_hand : nailStack(finger)).canRedo();
}

bool MakeoverHistory::undo(int finger) {
    if (strokeActive()) return false;
    if (!(finger == 0 ? m_hand : nailStack(finger)).undo()) return false;
    changed();
    keepBudget();
    return true;
}

bool MakeoverHistory::redo(int finger) {
    if (strokeActive()) return false;
    if (!(finger == 0 ? m_hand : nailStack(finger)).redo()) return false;
    changed();
    keepBudget();
    return true;
}

bool MakeoverHistory::strokeCopyIsCurrent() const {
    if (!m_pStrokeCopy || !m_pSpareOf || !m_spareStale.empty()) return false;
    const stage::Texture2D* texture = m_pSpareOf->getTexture();
    return texture && texture->getContentVersion() == m_uSpareVersion;
}

bool MakeoverHistory::strokeActive() const {
    return m_pStrokeNail && m_pStrokeNail->getPolishNode()->getScribble()->hasDirtyRect();
}

void MakeoverHistory::strokeBegan(NailNode* n) {
    stage::RenderTexture* canvas = n->getPolishNode()->getCanvas();
    if (!canvas) return;
    if (!m_pStrokeCopy || m_pStrokeCopy->getPixelsWide() != canvas->getPixelsWide() ||
        m_pStrokeCopy->getPixelsHigh() != canvas->getPixelsHigh()) {
        m_pSpareOf = nullptr;
        m_pStrokeCopy = stage::RenderTexture::create(canvas->getPixelsWide(), canvas->getPixelsHigh());
        if (!m_pStrokeCopy) return;
    }
    // Queued ahead of the stroke's first dab, so the copy is the canvas as it was before: a
    // plain copy of its pixels on the GPU, which costs a fraction of drawing it. Software GL
    // copies on the CPU, so the less copied the better: when the spare still holds this canvas
    // but for the last stroke's rectangle (the content version says nothing else drew into
    // it), only that rectangle is copied.
    const bool onlyStale = m_pSpareOf == canvas && canvas->getTexture() &&
                           canvas->getTexture()->getContentVersion() == m_uSpareVersion;
    const PixelRect& r = m_spareStale;
    // The last stroke's step may still read its rectangle from the spare: it gets its own copy
    // first, queued ahead of the spare's update.
    m_spareLease.end();
    const bool copied = !onlyStale ? m_pStrokeCopy->copyFrom(canvas)
                                   : r.empty() || m_pStrokeCopy->copyFrom(canvas, r.x, r.y, r.w, r.h);
    m_pSpareOf = nullptr;  // known again when the stroke ends
    if (!copied) return;
    stage::Rect stale;
    n->getPolishNode()->getScribble()->takeDirtyRect(stale);
    m_pStrokeNail = n;
    m_bStrokeAlone = true;
}

void MakeoverHistory::noteSpare(stage::RenderTexture* canvas, const PixelRect& painted) {
    if (!m_bStrokeAlone || !canvas->getTexture()) return;
    m_pSpareOf = canvas;
    m_uSpareVersion = canvas->getTexture()->getContentVersion();
    m_spareStale = painted.clipped(canvas->getPixelsWide(), canvas->getPixelsHigh());
}

void MakeoverHistory::strokeEnded(NailNode* n) {
    if (m_pStrokeNail != n) return;
    m_pStrokeNail = nullptr;
    stage::RenderTexture* canvas = n->getPolishNode()->getCanvas();
    stage::Rect dirty;
    if (!n->getPolishNode()->getScribble()->takeDirtyRect(dirty)) {  // nothing landed on the nail
        noteSpare(canvas, {});
        return;
    }
    const int left = int(std::floor(dirty.getMinX())), bottom = int(std::floor(dirty.getMinY()));
    const int right = int(std::ceil(dirty.getMaxX())), top = int(std::ceil(dirty.getMaxY()));
    const PixelRect rect{left, bottom, right - left, top - bottom};
    // The step reads its rectangle from the spare until it is read back between frames, so
    // ending a stroke queues no drawing of its own; the next stroke's start ends the lease.
    CanvasRegion before = CanvasRegion::borrow(m_pStrokeCopy.get(), rect, m_spareLease);
    noteSpare(canvas, rect);
    if (!before.valid()) return;
    push(nailStack(fingerOf(n)),
         std::make_unique<NailStep>(n, NailSnapshot::fromPolishRegion(std::move(before))));
}

void MakeoverHistory::gestureBegan() {
    if (m_iGestureTouches++ > 0 || m_bGestureCheck) return;
    m_iGestureFinger = m_pWorkspace->getCurrentFinger();
    m_gestureBaseline = captureDecos(nail(m_iGestureFinger));
}

void MakeoverHistory::gestureEnded() {
    if (m_iGestureTouches <= 0) return;
    // The decoration's own end-of-touch report (a drop off the nail) runs after this one.
    if (--m_iGestureTouches == 0) m_bGestureCheck = true;
}

void MakeoverHistory::checkGesture() {
    if (!m_bGestureCheck || m_iGestureTouches > 0) return;
    m_bGestureCheck = false;
    NailNode* n = nail(m_iGestureFinger);
    if (!n || captureDecos(n) == m_gestureBaseline) return;
    NailSnapshot kept;
    kept.setDecos(std::move(m_gestureBaseline));
    m_gestureBaseline.clear();
    push(nailStack(m_iGestureFinger), std::make_unique<NailStep>(n, std::move(kept)));
}

void MakeoverHistory::update() {
    checkGesture();
    // The copy strokes are taken from is as large as a nail's canvas; away from the close-up no
    // stroke can begin, so it is made again at the next one instead of being kept all game.
    if (m_pStrokeCopy && !m_pStrokeNail && m_pWorkspace && !m_pWorkspace->isVisible()) {
        m_pStrokeCopy = nullptr;
        m_pSpareOf = nullptr;
    }
    bool packed = m_hand.compactOne();
    for (auto& [finger, line] : m_nails) {
        if (packed) break;
        packed = line.compactOne();
    }
    if (packed) keepBudget();
    refreshSpare();
}

void MakeoverHistory::refreshSpare() {
    // Only once the last stroke's step has read its rectangle back: ending the lease here would
    // make it a canvas of its own, the very cost borrowing saves.
    if (!m_pStrokeCopy || m_pStrokeNail || !m_pSpareOf || m_spareStale.empty() ||
        m_spareLease.borrowers() > 0)
        return;
    for (int f = kFirstFinger; f <= kLastFinger; ++f) {
        NailNode* n = nail(f);
        stage::RenderTexture* canvas = n ? n->getPolishNode()->getCanvas() : nullptr;
        if (canvas != m_pSpareOf) continue;
        // Drawn into since (a wipe, an undo): the next stroke copies the whole canvas anyway.
        if (!canvas->getTexture() || canvas->getTexture()->getContentVersion() != m_uSpareVersion) return;
        const PixelRect& r = m_spareStale;
        if (m_pStrokeCopy->copyFrom(canvas, r.x, r.y, r.w, r.h)) m_spareStale = {};
        return;
    }
}

size_t MakeoverHistory::bytes() {
    size_t total = m_hand.bytes();
    for (auto& [finger, line] : m_nails) total += line.bytes();
    return total;
}

void MakeoverHistory::keepBudget() {
    while (bytes() > kMemoryBudget) {
        UndoStack* oldest = nullptr;
        uint64_t serial = 0;
        for (UndoStack* line : {&m_hand, &m_nails[1], &m_nails[2], &m_nails[3], &m_nails[4], &m_nails[5]}) {
            const uint64_t s = line->oldestSerial();
            if (s != 0 && (serial == 0 || s < serial)) {
                serial = s;
                oldest = line;
            }
        }
        if (!oldest) return;
        oldest->dropOldest();
    }
}

void MakeoverHistory::clear() {
    m_hand.clear();
    for (auto& [finger, line] : m_nails) line.clear();
    m_bGestureCheck = false;
    changed();
}
