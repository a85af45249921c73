/*
 * Keeps one process-wide flag that starts closed; repeated calls are harmless, and only a real
 * change is logged.
 */
#include "layer/GrownUpsGate.h"

#include "stage.h"

namespace {
bool s_bOpen = false;
}

namespace GrownUpsGate {

bool isOpen() { return s_bOpen; }

void open() {
    if (!s_bOpen) stage::log("grown-ups: the gate is open");
    s_bOpen = true;
}

void close() {
    if (s_bOpen) stage::log("grown-ups: the gate is closed");
    s_bOpen = false;
}

}  // namespace GrownUpsGate
