#pragma once
// Case tables: a label for a row that has no name of its own, for
// SCOPED_TRACE, so that a failure says which row it came from.

#include <iterator>
#include <string>

namespace vemo_test {

// "row N", counting from 0, of a row of the table (an array or a
// container) the row belongs to.
template <class Table, class Row>
std::string rowOf(const Table& table, const Row& row) {
  return "row " + std::to_string(&row - &*std::begin(table));
}

}  // namespace vemo_test
