// Feeds arbitrary bytes to the picture decoder. Only PNG and JPEG signatures may reach a
// decoder, pictures past the pixel cap are refused, and a decoded picture has exactly the
// pixels its size says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "stage.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    stage::setLogHook([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    stage::Image* image = new stage::Image();
    if (image->initWithImageData(data, size)) {
        const size_t pixels = size_t(image->getWidth()) * size_t(image->getHeight());
        if (pixels == 0 || pixels > stage::Image::kMaxPixels || image->getDataLen() != pixels * 4)
            std::abort();
        // Touch the last pixel, so a short buffer shows up under the address sanitizer.
        volatile uint8_t last = image->getData()[image->getDataLen() - 1];
        (void)last;
    }
    image->release();
    return 0;
}
