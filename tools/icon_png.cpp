// Writes the program's icon (the first icon of its resources, from
// res/wenlox.ico) as a PNG with its transparency, for the desktop's menus.
// The build runs it; `cmake --install` installs what it wrote.
//
//   icon_png FILE.png
#include <cstdio>
#include <vector>

#include "host/drawing/icon_access.h"
#include "host/drawing/screenshot.h"
#include "host/resources/modules.h"
#include "wenlox_resources.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: icon_png FILE.png\n");
    return 2;
  }
  const HICON icon = host::LoadModuleIcon(host::LoadModule(kWenloxResources));
  host::Surface colour;
  std::vector<bool> transparent;
  if (!host::IconPixels(icon, &colour, &transparent)) {
    std::fprintf(stderr, "icon_png: the resources have no icon\n");
    return 1;
  }
  if (!host::WriteTransparentPng(colour, transparent, argv[1])) {
    std::fprintf(stderr, "icon_png: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
