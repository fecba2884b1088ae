// What the output says about its own encoding, and characters that the
// output encoding has no bytes for.
#include <gtest/gtest.h>

#include <string>

#include "encoding/convert_support.h"

namespace {

using namespace encoding_support;

// Has no XML declaration of its own, so a case gets one in its input only by putting UTF8_DECL in
// front. The iso2022 case leaves it out and still expects a declaration in the output.
const std::string XHTML_BODY =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head>"
    "<body><p>caf\xC3\xA9</p></body></html>\n";
const std::string UTF8_DECL = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// The output's first line, or its start when it has no XML declaration.
std::string firstLine(const std::string& output) {
  // Without a newline find gives npos, and substr(0, npos) is the whole string, so one-line output
  // is compared as it stands.
  return output.substr(0, output.find('\n'));
}

TEST(XmlDeclaration, NamesTheEncodingWritten) {
  // Rows that begin with UTF8_DECL but expect another name would fail if the input's declaration
  // were merely copied. The raw row is the opposite case: there the name must survive although the
  // options name an encoding.
  const struct {
    const char* what;
    std::string input;
    Options options;
    const char* declaration;  // the first output line
  } cases[] = {
      {"default output",
       UTF8_DECL + XHTML_BODY,
       {},
       "<?xml version=\"1.0\" encoding=\"us-ascii\"?>"},
      {"latin1 output",
       UTF8_DECL + XHTML_BODY,
       {{"output-encoding", "latin1"}},
       "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>"},
      {"utf8 output keeps utf-8",
       UTF8_DECL + XHTML_BODY,
       {{"output-encoding", "utf8"}},
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>"},
      {"iso2022 is named",
       XHTML_BODY,
       {{"char-encoding", "iso2022"}, {"output-xhtml", "yes"}},
       "<?xml version=\"1.0\" encoding=\"iso-2022-jp\"?>"},
      {"raw keeps the input's own name",
       UTF8_DECL + XHTML_BODY,
       {{"char-encoding", "raw"}},
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>"},
      {"XML input",
       UTF8_DECL + "<d>caf\xC3\xA9</d>",
       {{"input-xml", "yes"}, {"output-encoding", "win1252"}},
       "<?xml version=\"1.0\" encoding=\"windows-1252\"?>"},
      {"HTML output has none",
       UTF8_DECL + XHTML_BODY,
       {{"output-html", "yes"}},
       "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r = convert(c.input, c.options);
    EXPECT_EQ(firstLine(r.output), c.declaration) << c.what;
    // Starting at offset 1 steps over a declaration at offset 0, so a hit means a second one was
    // written behind the first.
    EXPECT_EQ(r.output.find("<?xml", 1), std::string::npos) << c.what;
  }
  // The bytes agree with the name: é is one Latin-1 byte.
  const Result latin1 = convert(UTF8_DECL + XHTML_BODY, {{"output-encoding", "latin1"}});
  EXPECT_NE(latin1.output.find("<p>caf\xE9</p>"), std::string::npos) << latin1.output;
}

// The same character can arrive as input bytes or as a reference, and the two are expected to
// leave differently. In the first raw row the bytes C3 A9 pass through unchanged, while &eacute;,
// code point 233, comes out as &#233;.
TEST(ByteEncodingOutput, WritesReferencesForWhatItHasNoBytesFor) {
  const struct {
    const char* what;
    std::string input;
    Options options;
    // A fragment that may stand anywhere in the output, not a whole page; the attribute row gives
    // just the alt value.
    std::string paragraph;
  } cases[] = {
      {"raw keeps UTF-8 bytes, not references' characters",
       "<p>caf\xC3\xA9 &eacute; &copy;</p>",
       {{"char-encoding", "raw"}},
       "<p>caf\xC3\xA9 &#233; &#169;</p>"},
      {"raw attribute value",
       "<p><img src=\"x.png\" alt=\"&eacute;\xC3\xA9\"></p>",
       {{"char-encoding", "raw"}},
       "alt=\"&#233;\xC3\xA9\""},
      {"shiftjis keeps its bytes, not references' characters",
       "<p>\xB1 &copy; &yen; \x82\xA0</p>",
       {{"char-encoding", "shiftjis"}},
       "<p>\xB1 &#169; &#165; \x82\xA0</p>"},
      {"iso2022 keeps its escapes, not references' characters",
       "<p>\x1B$B0!\x1B(B &eacute;</p>",
       {{"char-encoding", "iso2022"}},
       "<p>\x1B$B0!\x1B(B &#233;</p>"},
      {"shiftjis output of UTF-8 input",
       "<p>caf\xC3\xA9 \xC2\xA9</p>",
       {{"input-encoding", "utf8"}, {"output-encoding", "shiftjis"}},
       "<p>caf&#233; &#169;</p>"},
      {"raw output of UTF-8 input",
       "<p>caf\xC3\xA9</p>",
       {{"input-encoding", "utf8"}, {"output-encoding", "raw"}},
       "<p>caf&#233;</p>"},
      // Latin-1 bytes are their own characters: raw output gives them back.
      {"raw output of Latin-1 input",
       "<p>caf\xE9 &eacute;</p>",
       {{"input-encoding", "latin1"}, {"output-encoding", "raw"}},
       "<p>caf\xE9 \xE9</p>"},
      // Any other output writes the character a reference stood for.
      {"utf8 output of raw input",
       "<p>&eacute;\xC3\xA9</p>",
       {{"input-encoding", "raw"}, {"output-encoding", "utf8"}},
       "<p>\xC3\xA9\xC3\x83\xC2\xA9</p>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The last row depends on raw input being read one byte per character: C3 and A9 become U+00C3
    // and U+00A9, which UTF-8 writes as C3 83 and C2 A9. The reference in the same row is the
    // single character U+00E9, written as C3 A9.
    const Result r = convert(c.input, c.options);
    EXPECT_NE(r.output.find(c.paragraph), std::string::npos) << c.what << "\n" << r.output;
  }
}

}  // namespace
