#pragma once

namespace vemo::engine {
// The accessibility checker, run by the diagnose operation when
// accessibility-check is 1 to 3.

struct Document;

void runAccessibilityChecks(Document* doc);
}  // namespace vemo::engine
