#pragma once

#include "engine/identity.h"

namespace vemo::engine {
// Fixed texts written around the numbered messages: the doctype information
// and count lines after each document, the paragraph for a document that
// must be fixed first, the explanations chosen by what was found, the
// closing lines, and the two texts of the accessibility report.

struct Document;

void reportDoctypeInfo(Document* doc);
void reportCountSummary(Document* doc);
void reportNeedsFixing(Document* doc);
void printExplanations(Document* doc);
void printClosingInfo(Document* doc);
void reportAccessHeader(Document* doc);
void reportHeaderSearchRules(Document* doc);
}  // namespace vemo::engine
