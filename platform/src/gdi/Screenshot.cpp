// The screenshot call.

#include "gdi/DisplayDC.h"
#include "gdi/PngFile.h"
#include "platform/Display.h"

#include <cstdio>

namespace platform {

bool SaveScreenshot(const char* pngPath)
{
    std::string error;
    // A null name has to stop here, since WritePng takes a std::string, which cannot be built from
    // a null pointer.
    if (!pngPath) {
        std::fprintf(stderr, "screenshot: no file name\n");
        return false;
    }
    if (!gdi::WritePng(gdi::Screen(), pngPath, error)) {
        std::fprintf(stderr, "screenshot: %s\n", error.c_str());
        return false;
    }
    return true;
}

} // namespace platform
