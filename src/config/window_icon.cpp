/*
 * Paints the icon pixel by pixel into an RGBA buffer: background, pages, spine, with the corners
 * cut out through alpha.
 */
#include "config/window_icon.hpp"

#include <cstddef>

namespace korvi::config {

WindowIcon make_window_icon() {
  WindowIcon icon;
  constexpr int n = WindowIcon::kSize;
  constexpr int radius = 6;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Distance outside the rounded corners decides transparency.
      int cx = x < radius ? radius - x : (x >= n - radius ? x - (n - radius - 1) : 0);
      int cy = y < radius ? radius - y : (y >= n - radius ? y - (n - radius - 1) : 0);
      // Both offsets are 0 away from the edges and grow to 6 at the outermost pixel. Corner (0,0)
      // gives 72, above 36, so it is transparent; (5,5) gives 2 and stays.
      bool inside = cx * cx + cy * cy <= radius * radius;
      bool page = x >= 10 && x < 23 && y >= 7 && y < 25;   // the book's pages
      bool spine = x >= 10 && x < 13 && y >= 7 && y < 25;  // its spine
      std::size_t i = static_cast<std::size_t>((y * n + x) * 4);
      unsigned char r = 0x1f, g = 0x1b, b = 0x2e;
      if (page) {
        r = 0xf4;
        g = 0xf1;
        b = 0xea;
      }
      // Must follow the pages, whose first three columns it paints over.
      if (spine) {
        r = 0xc2;
        g = 0x8b;
        b = 0x3c;
      }
      icon.rgba[i + 0] = r;
      icon.rgba[i + 1] = g;
      icon.rgba[i + 2] = b;
      icon.rgba[i + 3] = inside ? 0xff : 0x00;
    }
  }
  return icon;
}

}  // namespace korvi::config
