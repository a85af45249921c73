/*
 * Moves steps between two lists, working at their backs. undo takes the last done step, swaps it
 * and puts it last among the undone; redo does the reverse, so the two retrace each other's path.
 * The remaining methods measure, pack or drop steps to hold memory down.
 */
#include "layer/UndoStack.h"

void UndoStack::push(std::unique_ptr<UndoStep> step) {
    if (!step) return;
    m_undone.clear();
    m_done.push_back(std::move(step));
    // One erase is enough: undo and redo only move steps between the lists, so a push meets at
    // most 30, and the 31st pushes out the first.
    if (m_done.size() > kLimit) m_done.erase(m_done.begin());
}

bool UndoStack::undo() {
    if (m_done.empty()) return false;
    std::unique_ptr<UndoStep> step = std::move(m_done.back());
    m_done.pop_back();
    step->swap();
    m_undone.push_back(std::move(step));
    return true;
}

bool UndoStack::redo() {
    if (m_undone.empty()) return false;
    std::unique_ptr<UndoStep> step = std::move(m_undone.back());
    m_undone.pop_back();
    step->swap();
    m_done.push_back(std::move(step));
    return true;
}

void UndoStack::clear() {
    m_done.clear();
    m_undone.clear();
}

size_t UndoStack::bytes() const {
    size_t total = 0;
    for (const auto& s : m_done) total += s->bytes();
    for (const auto& s : m_undone) total += s->bytes();
    return total;
}

bool UndoStack::compactOne() {
    // Stops at the first step that packs, so a caller repeats the call to free more.
    for (auto* list : {&m_done, &m_undone}) {
        for (auto& s : *list) {
            if (s->compact()) return true;
        }
    }
    return false;
}

uint64_t UndoStack::oldestSerial() const {
    uint64_t oldest = 0;
    if (!m_done.empty()) oldest = m_done.front()->serial;
    // Undoing walks back in time, so the undone list's back holds the earliest recorded step.
    if (!m_undone.empty() && (oldest == 0 || m_undone.back()->serial < oldest))
        oldest = m_undone.back()->serial;
    return oldest;
}

void UndoStack::dropOldest() {
    if (!m_done.empty()) {
        m_done.erase(m_done.begin());
    } else if (!m_undone.empty()) {
        // The redo step furthest away goes first.
        m_undone.erase(m_undone.begin());
    }
}
