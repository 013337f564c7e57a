// Writes seed inputs for math_rewrite_fuzzer into the folder given as the only
// argument: realistic expressions, each after the byte that picks the lists.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: math_rewrite_seeds FOLDER\n";
    return 2;
  }
  const std::vector<std::string> seeds = {
      std::string("\0", 1) + "\\frac{\\frac{\\frac{a}{b}}{x}}{\\frac{c}{d}} = 2 x / 3 + 1",
      std::string("\0", 1) + "\\sqrt[3]{\\sqrt{x^{2}+y_{1}}} + a/b/c",
      std::string("\0", 1) + "e^{x_{a=b}} + x^{a,\\quad b}\\textrm{.}",
      std::string("\0", 1) + "+x_{12}3 \\not{\\!<}\\not{\\!=} y \\leq z^{\\infty}",
      std::string("\0", 1) + "y=\\overset{a}{\\underset{b}{\\overset{c}{X}}}+\\underset{b}{Y}",
      std::string("\0", 1) + "{\\text{}}x [\\text{}] x^{2} & y \\\\ \\left( x^{2}\\right)",
      std::string("\1", 1) + "x^{a = b} + \\frac{1/2}{3}",
      std::string("\2", 1) + "x^{a \\to b}\\textbf{,}\1" + "," + "\2" + "\\to" + "\2" + "" + "\2" +
          "=",
  };
  for (std::size_t i = 0; i < seeds.size(); ++i) {
    const std::string path = std::string(argv[1]) + "/seed" + std::to_string(i);
    std::ofstream out(path, std::ios::binary);
    out << seeds[i];
    if (!out) {
      std::cerr << "math_rewrite_seeds: cannot write " << path << "\n";
      return 1;
    }
  }
  return 0;
}
