// One line of undo history: the steps done, newest last, and the steps undone, ready to redo.
// A step keeps the *other* state of what it changed: right after it is done, the state before;
// after an undo, the state it had undone. Undo and redo are then one and the same swap, so
// each step holds one copy of its pixels at any time. A new step drops the redo steps; beyond
// the limit the oldest step falls off.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class UndoStep {
public:
    virtual ~UndoStep() = default;
    // Swaps what the step keeps with what is there now.
    virtual void swap() = 0;
    virtual size_t bytes() const = 0;
    // Packs raw pixels; false when there was nothing left to pack.
    virtual bool compact() { return false; }
    uint64_t serial = 0;  // order of recording across every stack, for the memory limit
};

class UndoStack {
public:
    static constexpr size_t kLimit = 30;

    void push(std::unique_ptr<UndoStep> step);
    bool canUndo() const { return !m_done.empty(); }
    bool canRedo() const { return !m_undone.empty(); }
    bool undo();
    bool redo();
    void clear();
    size_t doneCount() const { return m_done.size(); }
    size_t undoneCount() const { return m_undone.size(); }
    size_t bytes() const;
    // Packs one step that still holds raw pixels; false when all are packed.
    bool compactOne();
    // The serial of the oldest step, done or undone (0 when empty).
    uint64_t oldestSerial() const;
    // Drops the oldest step (an undone one only when nothing is left to undo).
    void dropOldest();

private:
    std::vector<std::unique_ptr<UndoStep>> m_done;    // oldest first
    std::vector<std::unique_ptr<UndoStep>> m_undone;  // the next redo last
};

// A step whose swap is a function (small whole-hand steps: shape and length, ring and bracelet).
// The function keeps its own state and swaps it with the screen's.
class FunctionStep : public UndoStep {
public:
    explicit FunctionStep(std::function<void()> swapper) : m_fSwap(std::move(swapper)) {}
    void swap() override {
        if (m_fSwap) m_fSwap();
    }
    size_t bytes() const override { return sizeof(*this); }

private:
    std::function<void()> m_fSwap;
};
