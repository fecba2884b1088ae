// The header-only C++ wrapper: ownership, moves, text in and out, statuses.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "vemo/vemo.hpp"

namespace {

constexpr std::string_view BROKEN = "<title>t</title><p>one<b><i>two</b></i><li>three";

TEST(Wrapper, RunsThePipelineOnAStringView) {
  vemo::Document doc;
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc.setOption("indent", "auto"), vemo::Status::Clean);
  // The view is not NUL-terminated where it ends: only its length counts.
  std::string backing = std::string(BROKEN) + "<p>not part of the input</p>";
  std::string out;
  EXPECT_EQ(doc.run(std::string_view(backing).substr(0, BROKEN.size()), out),
            vemo::Status::Warnings);
  EXPECT_NE(out.find("<b><i>two</i></b>"), std::string::npos);
  EXPECT_EQ(out.find("not part"), std::string::npos);
  EXPECT_NE(doc.messages().find("Warning: "), std::string::npos);
  EXPECT_GT(doc.warningCount(), 0u);
  EXPECT_EQ(doc.errorCount(), 0u);
  EXPECT_EQ(doc.currentStatus(), vemo::Status::Warnings);
}

TEST(Wrapper, ReportsFailuresAsStatuses) {
  vemo::Document doc;
  std::string out = "kept";
  EXPECT_EQ(doc.save(out), vemo::Status::NotParsed);
  EXPECT_EQ(out, "kept");
  EXPECT_EQ(doc.setOption("no-such-option", "1"), vemo::Status::UnknownOption);
  EXPECT_EQ(doc.setOption("wrap", "wide"), vemo::Status::BadValue);
  EXPECT_FALSE(doc.option("no-such-option").has_value());
  EXPECT_EQ(doc.option("wrap"), "68");
  EXPECT_EQ(doc.parseFile("no/such/file.html"), vemo::Status::CantOpen);
  EXPECT_EQ(doc.loadConfig("no/such/file.conf"), vemo::Status::CantOpen);
  EXPECT_FALSE(vemo::succeeded(vemo::Status::CantOpen));
  EXPECT_TRUE(vemo::succeeded(vemo::Status::Errors));
  EXPECT_STREQ(vemo::describe(vemo::Status::BadValue), "bad option value");
  EXPECT_NE(std::string(vemo::version()).find('.'), std::string::npos);
}

TEST(Wrapper, MovesHandTheDocumentOver) {
  vemo::Document first;
  ASSERT_EQ(first.setOption("wrap", "33"), vemo::Status::Clean);
  VemoDoc* handle = first.handle();
  vemo::Document second(std::move(first));
  EXPECT_FALSE(first);  // NOLINT: the moved-from state is specified
  EXPECT_EQ(first.parse("<p>x</p>"), vemo::Status::NullDocument);
  EXPECT_EQ(second.handle(), handle);
  EXPECT_EQ(second.option("wrap"), "33");

  vemo::Document third;
  third = std::move(second);  // releases third's own document
  EXPECT_EQ(third.handle(), handle);
  vemo::Document& same = third;  // a self-move, out of the compiler's sight
  third = std::move(same);
  EXPECT_EQ(third.handle(), handle);
}

}  // namespace

// A document that was parsed but never saved must not hand the changes the
// engine made for it to the next one, nor swallow settings made in between.
TEST(Wrapper, UnsavedDocumentLeavesNoOptionChangesBehind) {
  vemo::Document doc;
  const std::string xhtml =
      "<?xml version=\"1.0\"?><html xmlns=\"http://www.w3.org/1999/xhtml\"><head>"
      "<title>t</title></head><body><p>x</p><blink-not>y</blink-not></body></html>";
  ASSERT_EQ(doc.parse(xhtml), vemo::Status::Errors);
  std::string first;
  ASSERT_EQ(doc.parse(xhtml), vemo::Status::Errors);
  ASSERT_EQ(doc.setOption("force-output", "yes"), vemo::Status::Clean);
  ASSERT_EQ(doc.save(first), vemo::Status::Errors);
  ASSERT_NE(first.find("xhtml"), std::string::npos) << first;

  ASSERT_EQ(doc.parse(xhtml), vemo::Status::Errors);  // not saved
  ASSERT_EQ(doc.setOption("wrap", "20"), vemo::Status::Clean);
  std::string out;
  ASSERT_EQ(doc.run("<title>t</title><p>alpha beta gamma delta epsilon zeta</p>", out),
            vemo::Status::Warnings);
  EXPECT_EQ(out.find("xhtml"), std::string::npos) << out;
  EXPECT_EQ(out.find("<?xml"), std::string::npos) << out;
  EXPECT_NE(out.find("alpha beta gamma\ndelta"), std::string::npos) << out;
  EXPECT_EQ(doc.option("wrap"), "20");
  EXPECT_EQ(doc.option("force-output"), "yes");
}
