#include <iostream>
#include <string>
#include <vector>

#include "command_line.h"

int main(int argc, char** argv) {
  // The tool reads and writes through the standard streams only; unhooked
  // from C stdio they run several times faster on long inputs.
  std::ios_base::sync_with_stdio(false);
  std::cin.tie(nullptr);
  std::vector<std::string> args(argv + 1, argv + argc);
  obc::cli::Streams io{std::cin, std::cout, std::cerr};
  try {
    return obc::cli::RunObc(args, io);
  } catch (const std::exception& e) {
    std::cerr << "obc: " << e.what() << "\n";
    return obc::cli::kExitFailure;
  }
}
