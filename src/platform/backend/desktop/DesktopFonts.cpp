// Where the desktop (the headless and the window backend alike) finds the texts' typeface:
// Debian's DejaVu package (fonts-dejavu-core), then the folder other distributions use.
#include "platform/render/ui/Font.h"

namespace engine {

namespace {

struct DesktopFonts {
  DesktopFonts() { Font::SetFolders({"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/"}); }
};
const DesktopFonts desktopFonts;

}  // namespace

}  // namespace engine
