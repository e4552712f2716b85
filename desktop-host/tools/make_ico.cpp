// Build-time tool: tessaly-make-ico OUT.ico IN.png... (the Windows icon resource of the later Windows build).
#include <fstream>
#include <iostream>
#include <sstream>

#include "ico_writer.hpp"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: tessaly-make-ico OUT.ico IN.png...\n";
    return 2;
  }
  std::vector<std::string> pngs;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A file that cannot be opened is caught here. An empty one is not, since the failed copy
    // marks bytes and not in; make_ico then refuses it as no PNG.
    if (!in) {
      std::cerr << "tessaly-make-ico: cannot read " << argv[i] << "\n";
      return 1;
    }
    pngs.push_back(bytes.str());
  }
  const auto ico = tessaly::host::tools::make_ico(pngs);
  if (!ico) {
    std::cerr << "tessaly-make-ico: every input must be a PNG of at most 256 x 256 pixels\n";
    return 1;
  }
  // Opened only after make_ico has succeeded, so bad input leaves an existing icon file as it was.
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << *ico;
  return out ? 0 : 1;
}
