#include "dict/name_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vemo::engine;

namespace {

// Full enough that names share slots and probe on: every name is still found
// under its exact bytes, the first definition of a name wins, and a name
// that is a prefix, an extension or another case of one is not found.
TEST(NameIndex, FindsExactNamesOnly) {
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) names.push_back("n" + std::to_string(i * 7919 % 1000));
  NameIndex index(names.size());
  std::vector<int> defs(names.size());
  for (size_t i = 0; i < names.size(); ++i) index.add(names[i].c_str(), &defs[i]);
  const int later = 0;
  index.add(names[0].c_str(), &later);  // a second definition of a name
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(index.find(names[i].c_str()), &defs[i]) << names[i];
  for (const char* absent : {"", "n", "N0", "n0x", "n1000", "x"})
    EXPECT_EQ(index.find(absent), nullptr) << absent;
  // Bytes beyond ASCII are compared as they are.
  index.add("\xC3\xA9t\xC3\xA9", &later);
  EXPECT_EQ(index.find("\xC3\xA9t\xC3\xA9"), &later);
  EXPECT_EQ(index.find("\xC3\x89t\xC3\xA9"), nullptr);
}

// Names up to a word long and longer ones are found apart: each length is
// its own name, whether a shorter one is its prefix or not.
TEST(NameIndex, NamesOfEveryLengthAroundAWord) {
  const std::string letters = "abcdefghijkl";
  std::vector<std::string> names;
  for (size_t n = 1; n <= letters.size(); ++n) names.push_back(letters.substr(0, n));
  names.push_back("abcdefgX");
  names.push_back("abcdefghX");
  NameIndex index(names.size());
  std::vector<int> defs(names.size());
  for (size_t i = 0; i < names.size(); ++i) index.add(names[i].c_str(), &defs[i]);
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(index.find(names[i].c_str()), &defs[i]) << names[i];
  for (const char* absent : {"b", "abcdefgY", "abcdefgha", "ABCDEFGH", "abcdefghijklm", "bcdefghi"})
    EXPECT_EQ(index.find(absent), nullptr) << absent;
}

}  // namespace
