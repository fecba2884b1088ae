// The fixed texts around the numbered messages. All of them but the two
// doctype information lines go through printPlain, so quiet silences them.
#include "report/summary.h"

#include <cstdint>

#include "config/options.h"
#include "engine/document.h"
#include "io/stream.h"
#include "lexer/version.h"
#include "report/report.h"

namespace vemo::engine {

namespace {

// The last line of both Unicode paragraphs.
constexpr const char UNICODE_READING[] =
    "For more information see https://www.unicode.org/ and https://www.iso.org/\n\n";

// Gives the word that completes the explanation sentences, taken from the table entry for
// OPT_CHAR_ENCODING. The result is never null: an id that isEncodingId rejects, or an entry
// without an explanationName, yields "specified", so the first paragraph then advises against "the
// specified character encoding".
const char* encodingWord(const Document* doc) {
  const EncodingId encoding = encodingOption(doc, OPT_CHAR_ENCODING);
  // The id has to pass isEncodingId before it is used as an index, or a value outside
  // encodingTable would read beyond it.
  const char* name = isEncodingId(encoding) ? encodingTable[encoding].explanationName : nullptr;
  return name ? name : "specified";
}

// The bits of charFindings select the paragraphs. The tests are independent, so a document with
// several kinds of findings gets several paragraphs, in this fixed order. Every paragraph ends
// with an empty line, which keeps it apart from whatever is printed next.
void printCharacterExplanations(Document* doc) {
  const uint32_t found = doc->charFindings;
  const char* word = encodingWord(doc);
  if (found & CHAR_INVALID_SGML_CHARS) {
    printPlain(doc, "It is unlikely that vendor-specific, system-dependent encodings\n");
    printPlain(doc, "work widely enough on the World Wide Web; you should avoid using the \n");
    // The word stands in the middle of a sentence, so the text is split around it. It is passed as
    // an argument and not as the format, so a percent sign in it would not be taken for a
    // conversion.
    printPlain(doc, "%s", word);
    printPlain(doc, " character encoding, instead you are recommended to\n");
    printPlain(doc, "use named entities, e.g. &trade;.\n\n");
  }
  // Two findings share this text: with either bit, or with both, the paragraph is printed once.
  if (found & (CHAR_INVALID_XML_CHARS | CHAR_INVALID_NCR)) {
    printPlain(doc, "Character codes 128 to 159 (U+0080 to U+009F) are not allowed in HTML;\n");
    printPlain(doc, "even if they were, they would likely be unprintable control characters.\n");
    printPlain(
        doc, "Vemo assumed you wanted to refer to a character with the same byte value in the \n");
    printPlain(doc, "%s", word);
    printPlain(doc, " encoding and replaced that reference with the Unicode equivalent.\n\n");
  }
  if (found & CHAR_INVALID_UTF8) {
    printPlain(doc, "Character codes for UTF-8 must be in the range: U+0000 to U+10FFFF.\n");
    printPlain(doc, "Annex D of ISO/IEC 10646-1:2000 also defines five- and six-byte\n");
    printPlain(doc, "sequences, which stand for values outside the range of Unicode;\n");
    printPlain(doc, "those sequences are illegal in UTF-8 and have been rejected.\n");
    printPlain(doc, "The surrogate code points U+D800 to U+DFFF, when unpaired, and the\n");
    printPlain(doc, "noncharacters U+FFFE and U+FFFF may not be mapped to characters\n");
    printPlain(doc, "either; the other noncharacters may be. The offending bytes have\n");
    printPlain(doc, "been replaced or discarded as the messages above say.\n");
    // UNICODE_READING brings the closing empty line with it, which is why the sentence before it
    // ends in a single newline.
    printPlain(doc, "%s", UNICODE_READING);
  }
  if (found & CHAR_INVALID_UTF16) {
    printPlain(doc, "Character codes for UTF-16 must be in the range: U+0000 to U+10FFFF.\n");
    printPlain(doc, "Annex C of ISO/IEC 10646-1:2000 does not allow the mapping of\n");
    printPlain(doc, "unpaired surrogates, so such code units have been rejected.\n");
    printPlain(doc, "%s", UNICODE_READING);
  }
  if (found & CHAR_ILLEGAL_URI) {
    printPlain(doc, "URIs must be properly escaped, they must not contain unescaped\n");
    printPlain(doc, "characters below U+0021, the space included, nor above U+007E.\n");
    printPlain(doc, "Vemo has escaped such characters in the way HTML 4.01 section\n");
    printPlain(doc, "B.2.1 and XML 1.0 section 4.2.2 recommend. Some user agents and\n");
    printPlain(doc, "server-side scripts expect a different escaping algorithm; if your\n");
    printPlain(doc, "pages rely on one of those, you must escape the URI yourself.\n");
    printPlain(doc, "For more information see\n");
    printPlain(doc, "https://www.w3.org/International/O-URL-and-ident.html\n\n");
  }
}

// Looks at no finding bits itself. printExplanations calls it when formFindings is nonzero,
// whichever bit is set, because one text serves for all form findings.
void printFormExplanation(Document* doc) {
  printPlain(doc, "You may need to move one or both of the <form> and </form>\n");
  printPlain(doc, "tags. Form elements must be properly nested: a form may not\n");
  printPlain(doc, "start in one table cell and end in another, nor be split\n");
  printPlain(doc, "across the rows of a table. A form may enclose a whole\n");
  printPlain(doc, "table, or lie entirely within one cell, but it cannot wrap a\n");
  printPlain(doc, "table! Note that one form can't be nested inside another!\n\n");
}

// Prints one of two forms of advice, and both branches stop in the middle of a sentence that the
// call after them completes. A change to the end of either branch must keep it leading up to
// "service for checking URLs", or the shared last line no longer fits.
void printAccessExplanations(Document* doc) {
  const uint32_t found = doc->accessFindings;
  // With an accessibility level other than 0, the paragraphs for single findings are left out and
  // only the general addresses are given. The bits in found therefore matter at level 0 alone.
  if (optionGetInt(doc, OPT_ACCESSIBILITY_CHECK) != 0) {
    printPlain(doc, "For further advice on how to make your pages accessible, see\n");
    printPlain(doc, "%s", ACCESS_GUIDELINES_ADDRESS);
    printPlain(doc, " and\n");
    printPlain(doc, "%s", ACCESS_CHECKS_ADDRESS);
    printPlain(doc, ".\n");
    printPlain(doc, "You may also want to try \"%s\" which is a free Web-based\n",
               ACCESS_SERVICE_ADDRESS);
  } else {
    if (found & ACCESS_MISSING_SUMMARY) {
      printPlain(doc, "The table summary attribute should be used to describe\n");
      printPlain(doc, "what a table holds and how it is laid out, for the benefit\n");
      printPlain(doc, "of readers using non-visual browsers. The scope and headers\n");
      printPlain(doc, "attributes of the cells state which header cells belong to\n");
      printPlain(doc, "each data cell, so that such browsers can announce every\n");
      printPlain(doc, "cell together with its headers.\n\n");
    }
    if (found & ACCESS_MISSING_IMAGE_ALT) {
      printPlain(doc, "The alt attribute should be used to give a short description\n");
      printPlain(doc, "of an image for readers who cannot see it; a longer description\n");
      printPlain(doc, "can be given with the longdesc attribute, which points to a\n");
      printPlain(doc, "page holding the full text.\n\n");
    }
    if (found & ACCESS_SERVER_IMAGE_MAP) {
      printPlain(doc, "Use client-side image maps in preference to server-side image\n");
      printPlain(doc, "maps: a server-side map cannot be used without a mouse or a\n");
      printPlain(doc, "similar pointing device, while the areas of a client-side map\n");
      printPlain(doc, "can each carry a text alternative.\n\n");
    }
    if (found & ACCESS_MISSING_AREA_ALT) {
      printPlain(doc, "For hypertext links defined using a client-side image map, you\n");
      printPlain(doc, "need to use the alt attribute to give a textual description of\n");
      printPlain(doc, "each link for readers who cannot see the image.\n\n");
    }
    // By the time this runs, printExplanations has cleared both frame bits unless ACCESS_FRAMES
    // stood alone, so the second test agrees with what the caller has already settled.
    if ((found & ACCESS_FRAMES) && !(found & ACCESS_NOFRAMES)) {
      printPlain(doc, "Pages designed using frames presents problems for\n");
      printPlain(doc, "readers whose browsers cannot show frames, and for many\n");
      printPlain(doc, "blind users. A page built of frames should always carry a\n");
      printPlain(doc, "NOFRAMES section offering the same content without them.\n\n");
    }
    // Printed at level 0 whatever bits are set, so a finding that has no paragraph above still
    // leads to this general advice.
    printPlain(doc, "For further advice on how to make your pages accessible\n");
    printPlain(doc, "see ");
    printPlain(doc, "%s", ACCESS_GUIDELINES_ADDRESS);
    printPlain(doc, ". You may also want to try\n");
    printPlain(doc, "\"%s\" which is a free Web-based\n", ACCESS_SERVICE_ADDRESS);
  }
  printPlain(doc, "service for checking URLs for accessibility.\n\n");
}

// Works through layoutFindings one bit at a time in a fixed order, and several texts can follow
// one another. A bit that is not tested here prints nothing.
void printLayoutExplanations(Document* doc) {
  const uint32_t found = doc->layoutFindings;
  if (found & LAYOUT_LAYER) {
    printPlain(doc, "The Cascading Style Sheets (CSS) Positioning mechanism\n");
    printPlain(doc, "is the standard way to place content on a page; use it in\n");
    printPlain(doc, "preference to the proprietary <LAYER> element.\n\n");
  }
  if (found & LAYOUT_SPACER) {
    printPlain(doc, "You are recommended to use CSS for controlling white\n");
    printPlain(doc, "space (margins, padding and the like) rather than the\n");
    printPlain(doc, "proprietary <SPACER> element.\n\n");
  }
  if (found & LAYOUT_FONT) {
    printPlain(doc, "You are recommended to use CSS to specify the font and\n");
    printPlain(doc, "properties such as its size and color. Style rules keep the\n");
    printPlain(doc, "presentation apart from the markup and make it easy to change,\n");
    printPlain(doc, "which the <FONT> element does not.\n\n");
  }
  if (found & LAYOUT_NOBR) {
    printPlain(doc, "You are recommended to use CSS to control line wrapping.\n");
    printPlain(doc, "Use \"white-space: nowrap\" to keep a run of text on one line\n");
    printPlain(doc, "instead of the proprietary <NOBR> element.\n\n");
  }
  if (found & LAYOUT_BODY_COLOURS) {
    printPlain(doc, "You are recommended to use CSS to specify page and link colors\n");
  }
}

}  // namespace

// Writes up to two lines, each on its own condition: the first needs a public identifier from the
// input, the second needs input that is not treated as XML. XML input without a public identifier
// thus gives no line at all.
void reportDoctypeInfo(Document* doc) {
  if (!doc) return;
  if (doc->inputPublicId)
    reportPlain(doc, LEVEL_INFO, "Doctype given is \"%s\"", doc->inputPublicId);
  if (!optionGetBool(doc, OPT_INPUT_XML)) {
    const char* name = nameOfVersion(reportedVersion(doc));
    // A version for which nameOfVersion has no name is shown as "HTML Proprietary", so the format
    // never receives a null string.
    reportPlain(doc, LEVEL_INFO, "Document content looks like %s",
                name ? name : "HTML Proprietary");
  }
}

void reportCountSummary(Document* doc) {
  if (!doc) return;
  const uint32_t warnings = doc->warningTotal;
  const uint32_t errors = doc->errorTotal;
  // Leaving here means that the code below has at least one warning or error to count.
  if (warnings == 0 && errors == 0) {
    printPlain(doc, "No warnings or errors were found.\n\n");
    return;
  }
  // The line is left open here and finished by one of the two calls at the end, so nothing else
  // may be printed in between. One warning and two errors give "1 warning, 2 errors were found!";
  // a count of 0 takes the plural form.
  printPlain(doc, "%u %s, %u %s were found!", warnings, warnings == 1 ? "warning" : "warnings",
             errors, errors == 1 ? "error" : "errors");
  // Hidden warnings only matter when there were warnings to hide; with a
  // limit of 0 errors no message at all was shown.
  const uint32_t limit = static_cast<uint32_t>(optionGetInt(doc, OPT_SHOW_ERRORS));
  // Compares the total with the limit, not with what was printed: with a limit of 6, 6 errors
  // leave this false and 7 make it true.
  bool errorsHidden = errors > limit;
  bool warningsHidden = warnings > 0 && (!optionGetBool(doc, OPT_SHOW_WARNINGS) || limit == 0);
  // Warnings that came after the error limit was reached were hidden too.
  bool limitHidSome = doc->hiddenMessageCount > 0;
  // The three causes can overlap, and one is enough for the remark. With 2 warnings, no errors, a
  // limit of 6 and OPT_SHOW_WARNINGS off, only warningsHidden is true and the remark is added.
  if (errorsHidden || warningsHidden || limitHidSome)
    printPlain(doc, " Not all warnings/errors were shown.\n\n");
  else
    printPlain(doc, "\n\n");
}

// Prints the paragraph unconditionally. No error total is read here, so the decision that the
// document must be fixed first rests with the caller.
void reportNeedsFixing(Document* doc) {
  printPlain(doc, "This document has errors that must be fixed before\n");
  printPlain(doc, "using HTML Vemo to generate a vemoed up version.\n\n");
}

// Chooses the explanations from the four finding words of the document, in the order characters,
// forms, accessibility, layout. A word of 0 skips its function altogether, which matters most for
// accessibility, where the closing advice is printed without looking at any bit.
void printExplanations(Document* doc) {
  if (!doc) return;
  // The frames advice is kept only for frames without a NOFRAMES section.
  const uint32_t frameBits = ACCESS_FRAMES | ACCESS_NOFRAMES;
  // This must come before the tests below, because it changes the document's accessFindings.
  // ACCESS_FRAMES alone is kept; ACCESS_NOFRAMES alone, or both together, are cleared. If no other
  // bit remains, the word becomes 0 and the whole accessibility text is dropped.
  uint32_t frames = doc->accessFindings & frameBits;
  if (frames && (!(frames & ACCESS_FRAMES) || (frames & ACCESS_NOFRAMES)))
    doc->accessFindings &= ~frameBits;

  if (doc->charFindings) printCharacterExplanations(doc);
  if (doc->formFindings) printFormExplanation(doc);
  if (doc->accessFindings) printAccessExplanations(doc);
  if (doc->layoutFindings) printLayoutExplanations(doc);
}

// Depends on no findings or totals: any document that is not null gets the same four lines, with
// the product name and addresses filled in from constants.
void printClosingInfo(Document* doc) {
  if (!doc) return;
  printPlain(doc, "To learn more about %s see %s\n", PRODUCT_NAME, VEMO_HOME_ADDRESS);
  printPlain(doc, "Please send bug reports to %s\n", VEMO_BUG_ADDRESS);
  printPlain(doc, "HTML and CSS specifications are available from %s\n", STANDARDS_BODY_ADDRESS);
  printPlain(doc, "Lobby your company to join W3C, see %s\n", STANDARDS_JOIN_ADDRESS);
}

void reportAccessHeader(Document* doc) {
  printPlain(doc, "\n");
  // The version number is part of the literal and is not taken from any constant, so it has to be
  // edited here.
  printPlain(doc, "Accessibility Checks: Version 0.1\n");
  printPlain(doc, "\n");
}

// Describes the header search in words and computes nothing, so the text does not follow by itself
// when the search rules change. The lines holding a single space set the list off above and below.
void reportHeaderSearchRules(Document* doc) {
  printPlain(doc, " \n");
  printPlain(doc,
             "      - First, search left from the cell's position to find row header cells.\n");
  printPlain(doc, "      - Then search upwards to find column header cells.\n");
  printPlain(doc, "      - A search in one direction stops at the edge of the table, or at a\n");
  printPlain(doc, "        data cell met after a header cell.\n");
  printPlain(doc, "      - Row headers are listed in the order they stand in the table; in a\n");
  printPlain(doc, "        left-to-right table that means from left to right.\n");
  printPlain(doc, "      - Column headers follow the row headers, listed from top to\n");
  printPlain(doc, "        bottom.\n");
  printPlain(doc, "      - A header cell with a headers attribute contributes the cells that\n");
  printPlain(doc, "        attribute names, and the search in that direction ends there.\n");
  printPlain(doc, "      - TD cells with an axis attribute are treated as header cells\n");
  printPlain(doc, "        as well.\n");
  printPlain(doc, "      - Data cells are never listed as headers.\n");
  printPlain(doc, " \n");
}
}  // namespace vemo::engine
