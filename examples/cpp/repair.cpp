// Repairs one HTML file with the C++ wrapper and prints the result, then
// the messages on standard error.
//
// usage: repair FILE [option value]...
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vemo/vemo.hpp>

int main(int argc, char** argv) {
  if (argc < 2 || argc % 2 != 0) {
    std::cerr << "usage: " << argv[0] << " FILE [option value]...\n";
    return 3;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 3;
  }
  std::stringstream input;
  input << file.rdbuf();

  vemo::Document doc;
  for (int i = 2; i + 1 < argc; i += 2) {
    vemo::Status set = doc.setOption(argv[i], argv[i + 1]);
    if (!vemo::succeeded(set)) {
      std::cerr << argv[i] << ": " << vemo::describe(set) << "\n";
      return 3;
    }
  }
  std::string output;
  vemo::Status status = doc.run(input.str(), output);
  std::cout << output;
  std::cerr << doc.messages();
  if (!vemo::succeeded(status)) {
    std::cerr << "vemo " << vemo::version() << ": " << vemo::describe(status) << "\n";
    return 3;
  }
  return static_cast<int>(status);
}
