/*
 * Scans the text once, counting open brackets outside string literals, without checking that the
 * JSON is valid or that bracket kinds match.
 */
#include "stage/os/json_depth.h"

namespace stage {

bool jsonNestsDeeperThan(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With limit 2, the third open bracket makes depth 3 and ends the scan.
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace stage
