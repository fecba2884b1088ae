#pragma once

namespace vemo::engine {
// Fixed texts written around the numbered messages: the doctype information
// and count lines after each document, the paragraph for a document that
// must be fixed first, the explanations chosen by what was found, the
// closing lines, and the two texts of the accessibility report.

struct Document;

// Addresses quoted by the help text, the closing lines and the generator
// meta element.
inline constexpr const char VEMO_HOME_ADDRESS[] = "https://vemo.example.org/";
inline constexpr const char VEMO_BUG_ADDRESS[] = "https://vemo.example.org/bugs";
inline constexpr const char STANDARDS_BODY_ADDRESS[] = "https://www.w3.org/";
inline constexpr const char STANDARDS_MARKUP_ADDRESS[] = "https://www.w3.org/MarkUp";
inline constexpr const char STANDARDS_JOIN_ADDRESS[] = "https://www.w3.org/Consortium/join";
inline constexpr const char ACCESS_GUIDELINES_ADDRESS[] = "https://www.w3.org/WAI/GL";
inline constexpr const char ACCESS_CHECKS_ADDRESS[] = "https://vemo.example.org/access.html";
inline constexpr const char ACCESS_SERVICE_ADDRESS[] = "https://wave.webaim.org/";

void reportDoctypeInfo(Document* doc);
void reportCountSummary(Document* doc);
void reportNeedsFixing(Document* doc);
void printExplanations(Document* doc);
void printClosingInfo(Document* doc);
void reportAccessHeader(Document* doc);
void reportHeaderSearchRules(Document* doc);
}  // namespace vemo::engine
