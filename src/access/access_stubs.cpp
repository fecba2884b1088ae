// Placeholder until the accessibility checker lands: no findings.
#include "access/access.h"

void runAccessibilityChecks(Document*) {}
