// The encoding a document is read in when nobody chose one: its byte-order
// mark, its XML declaration, a meta charset near the start, or bytes that
// can only be UTF-8; and the output that reading gives.
#include <gtest/gtest.h>

#include <string>

#include "encoding/convert_support.h"
#include "io/stream.h"
#include "support/cases.h"

using namespace vemo::engine;

namespace {

using namespace encoding_support;

// `head` lands before `<html>`, so an XML declaration or comment given there opens the byte
// sequence, while a meta given in `body` sits inside the paragraph, after `</head>`. The rows with
// such a meta expect it to count there too.
std::string page(const std::string& head, const std::string& body) {
  return head + "<html><head>" + "<title>t</title></head><body><p>" + body + "</p></body></html>\n";
}

const std::string XML_UTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// 3010 bytes in all, far more than the 1100 spaces that put a meta out of reach in another row, so
// a comment before the markup must not use up the distance searched.
const std::string LONG_COMMENT = "<!-- " + std::string(3000, 'c') + " -->\n";

struct DetectCase {
  const char* what;
  std::string input;
  // Empty means nobody chose an encoding. A row that fills it tests whether that option counts as
  // a choice of input encoding.
  Options options;
  // The encoding the input was read in, not the one the output is written in.
  EncodingId encoding;
  // Searched for as a substring of the output. Its numeric references show which character each
  // input byte became, which the encoding id alone would not.
  const char* paragraph;  // the paragraph as written in the output
};

TEST(DocumentEncoding, IsTakenFromTheDocumentUnlessChosen) {
  // The bytes C3 A9 are U+00E9, decimal 233, and the quotes are U+201C and U+201D, decimal 8220
  // and 8221. Read as Latin-1, C3 A9 would come out as &#195;&#169; instead, so a wrong reading
  // shows in the paragraph.
  const std::string cafe = "caf\xC3\xA9 \xE2\x80\x9Chi\xE2\x80\x9D";  // UTF-8
  const char* cafeOut = "<p>caf&#233; &#8220;hi&#8221;</p>";
  // The single-byte rows use bytes whose meaning depends on the encoding: A4 is the euro sign
  // (8364) in Latin-9 but 164 in Latin-1, and 8E is 233 in Mac Roman. The last rows differ in what
  // a rejected name leaves behind: after us-ascii the bytes are still checked for UTF-8, after
  // koi8-r they are not, though C3 A9 is valid UTF-8.
  const DetectCase cases[] = {
      {"XML declaration", page(XML_UTF8, cafe), {}, ENC_UTF8, cafeOut},
      {"XML declaration, single quotes, Latin-1",
       page("<?xml version='1.0' encoding='iso-8859-1'?>\n", "caf\xE9"),
       {},
       ENC_LATIN1,
       "<p>caf&#233;</p>"},
      {"meta charset", page("", "<meta charset=\"utf-8\">" + cafe), {}, ENC_UTF8, cafeOut},
      {"meta charset in capitals, unquoted",
       "<HTML><HEAD><META CHARSET=UTF-8><TITLE>t</TITLE></HEAD><BODY><P>" + cafe + "</P></BODY>",
       {},
       ENC_UTF8,
       cafeOut},
      {"http-equiv content type",
       "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
       "<title>t</title></head><body><p>\x93q\x94 \x80</p></body></html>",
       {},
       ENC_WIN1252,
       "<p>&#8220;q&#8221; &#8364;</p>"},
      {"alias latin-9",
       "<meta http-equiv=content-type content='text/html;charset=Latin-9'><p>\xA4",
       {},
       ENC_LATIN0,
       "<p>&#8364;</p>"},
      {"alias x-mac-roman", "<meta charset=x-mac-roman><p>\x8E", {}, ENC_MAC, "<p>&#233;</p>"},
      {"alias sjis", "<meta charset=\"SJIS\"><p>a", {}, ENC_SHIFTJIS, "<p>a</p>"},
      {"alias cp858", "<meta charset=cp858><p>\x82", {}, ENC_IBM858, "<p>&#233;</p>"},
      {"meta after a long comment",
       LONG_COMMENT + page("", "<meta charset=utf-8>" + cafe),
       {},
       ENC_UTF8,
       cafeOut},
      // Past the first markup the prescan stops; the bytes are no UTF-8.
      {"meta far into the markup",
       "<html><head>" + std::string(1100, ' ') + "<meta charset=windows-1252></head><p>\xE9",
       {},
       ENC_LATIN1,
       "<p>&#233;</p>"},
      {"byte-order mark over a contradicting declaration",
       "\xEF\xBB\xBF" + page("", "<meta charset=\"iso-8859-1\">" + cafe),
       {},
       ENC_UTF8,
       cafeOut},
      {"valid UTF-8, no declaration", page("", cafe), {}, ENC_UTF8, cafeOut},
      {"invalid UTF-8, no declaration",
       page("", "caf\xE9 \x9D"),
       {},
       ENC_LATIN1,
       "<p>caf&#233;</p>"},
      {"plain ASCII keeps the default", page("", "cafe"), {}, ENC_LATIN1, "<p>cafe</p>"},
      // A claim of ASCII or UTF-16 in 8-bit bytes decides nothing.
      {"us-ascii over UTF-8 bytes",
       page("", "<meta charset=us-ascii>" + cafe),
       {},
       ENC_UTF8,
       cafeOut},
      {"utf-16 over UTF-8 bytes",
       page("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n", cafe),
       {},
       ENC_UTF8,
       cafeOut},
      // A name the reader does not know keeps the default.
      {"unknown name",
       page("", "<meta charset=koi8-r>caf\xC3\xA9"),
       {},
       ENC_LATIN1,
       "<p>caf&#195;&#169;</p>"},
      {"input-encoding against the declaration",
       page(XML_UTF8, "caf\xC3\xA9"),
       {{"input-encoding", "latin1"}},
       ENC_LATIN1,
       "<p>caf&#195;&#169;</p>"},
      {"char-encoding at its default value is still a choice",
       page("", "<meta charset=utf-8>caf\xC3\xA9"),
       {{"char-encoding", "ascii"}},
       ENC_LATIN1,
       "<p>caf&#195;&#169;</p>"},
      {"output-encoding alone is no input choice",
       page("", cafe),
       {{"output-encoding", "utf8"}},
       ENC_UTF8,
       "<p>caf\xC3\xA9 \xE2\x80\x9Chi\xE2\x80\x9D</p>"},
  };
  for (const DetectCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r = convert(c.input, c.options);
    EXPECT_EQ(r.encoding, c.encoding);
    EXPECT_NE(r.output.find(c.paragraph), std::string::npos) << r.output;
  }
}

// Detection may change neither the text nor the messages compared with naming the encoding by
// option. The three inputs reach UTF-8 by an XML declaration, by a meta and by the bytes alone.
TEST(DocumentEncoding, UnchosenUtf8ReadsExactlyAsChosenUtf8) {
  // The first literal is split after \xA0 because a hex escape takes every hex digit that follows,
  // and the 1 of "1." would become part of it.
  const std::string inputs[] = {
      page(XML_UTF8,
           "Chapter\xC2\xA0"
           "1. \xE2\x80\x9Chi\xE2\x80\x9D"),
      page("",
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
           "\xE6\x97\xA5\xE6\x9C\xAC \xD0\x9C\xD0\xB8\xD1\x80"),
      page("", "na\xC3\xAFve \xF0\x9F\x98\x80"),
  };
  for (const std::string& input : inputs) {
    const Result unchosen = convert(input);
    const Result chosen = convert(input, {{"input-encoding", "utf8"}});
    EXPECT_EQ(unchosen.output, chosen.output);
    EXPECT_EQ(unchosen.messages, chosen.messages);
    EXPECT_EQ(unchosen.messages.find("invalid character code"), std::string::npos);
    // The rewritten meta names what was written: ASCII with references.
    if (input.find("<meta") != std::string::npos) {
      // The input meta says utf-8, but no output encoding was chosen here, so the rewritten one
      // has to differ from it.
      EXPECT_NE(unchosen.output.find("charset=us-ascii"), std::string::npos) << unchosen.output;
    }
  }
}

// Calls the detector directly, without a document or options. Here -1 means the bytes decide
// nothing, which is also the answer for empty input.
TEST(DocumentEncoding, DetectionLooksOnlyAtTheBytes) {
  // The rows where a meta must not count end in a byte that is invalid as UTF-8, so the UTF-8
  // check cannot supply an answer of its own. In the malformed rows, ED A0 80 would decode to
  // U+D800 and F4 90 80 80 to U+110000, while E2 82 lacks the AC that completes U+20AC.
  struct Case {
    std::string bytes;
    // An int rather than EncodingId, since -1 is not an encoding.
    int encoding;
  } cases[] = {
      {"", -1},
      {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a/>", ENC_SHIFTJIS},
      {"  <?xml version=\"1.0\" encoding=\"big5\"?><a/>", ENC_BIG5},
      {"<?xml version=\"1.0\" encoding=\"ISO-2022-JP\"?><a/>", ENC_ISO2022},
      // A truncated declaration or meta names nothing.
      {"<?xml version=\"1.0\" encoding=\"utf-8\"", -1},
      {"<meta charset=", -1},
      {"<meta name=charset content=utf-8>\xC3", -1},
      {"<!-- <meta charset=utf-8> -->\xE9", -1},
      {"<p title='<meta charset=utf-8>'>\xE9", -1},
      {"\xC0\x80", -1},          // overlong
      {"\xED\xA0\x80", -1},      // a surrogate
      {"\xF4\x90\x80\x80", -1},  // above U+10FFFF
      {"\xE2\x82", -1},          // cut short
      {"\xE2\x82\xAC", ENC_UTF8},
      // Runs of ASCII longer than a word before, around and after the bytes.
      {"abcdefgh\xE2\x82\xAC", ENC_UTF8},
      {"abcdefg\xE2\x82\xAC"
       "abcdefghijklmnop",
       ENC_UTF8},
      {"abcdefghijklmnopqrstuvw\xE9", -1},
      {"abcdefgh\xE2\x82\xAC"
       "abcdefghijklmno\xE2\x82",
       -1},
      {"abcdefghijklmno\xC3"
       "abcdefgh",
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(vemo_test::rowOf(cases, c));
    const auto* bytes = reinterpret_cast<const unsigned char*>(c.bytes.data());
    EXPECT_EQ(detectEncodingOfBytes(bytes, c.bytes.size()), c.encoding) << c.bytes;
  }
  // Looks up names alone, with no document bytes to weigh them against; a name without a supported
  // encoding gives -1, as euc-jp does.
  EXPECT_EQ(encodingIdFromDeclaredName("Windows-31J"), ENC_SHIFTJIS);
  EXPECT_EQ(encodingIdFromDeclaredName("UTF-16LE"), ENC_UTF16LE);
  EXPECT_EQ(encodingIdFromDeclaredName("ibm00858"), ENC_IBM858);
  EXPECT_EQ(encodingIdFromDeclaredName("euc-jp"), -1);
}

}  // namespace
