// The option table as tab-separated lines, for the test that holds the
// documents and the other faces' option names to it: the name, the faces
// (f filter, p Python, s SQL, j npm, t npm's stream), the short flag, the
// argument, and the name as the filter, Python, SQL and npm write it.
#include <cstdio>
#include <string>

#include "option_table.h"

int main() {
  using namespace ambrelon::faces;
  for (const OptionEntry& entry : kOptionTable) {
    std::string faces;
    for (const auto& [bit, letter] : {std::pair{kInFilter, 'f'}, {kInPython, 'p'}, {kInSql, 's'},
                                      {kInJavaScript, 'j'}, {kInStream, 't'}}) {
      if ((entry.faces & bit) != 0) faces.push_back(letter);
    }
    const std::string flag = entry.flag != 0 ? std::string(1, entry.flag) : std::string();
    std::printf("%.*s\t%s\t%s\t%.*s\t%s\t%s\t%s\t%s\n", int(entry.name.size()), entry.name.data(), faces.c_str(),
                flag.c_str(), int(entry.argument.size()), entry.argument.data(),
                SpelledName(entry, Face::kFilter).c_str(), SpelledName(entry, Face::kPython).c_str(),
                SpelledName(entry, Face::kSql).c_str(), SpelledName(entry, Face::kJavaScript).c_str());
  }
}
