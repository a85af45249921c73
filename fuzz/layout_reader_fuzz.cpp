// Feeds arbitrary bytes to the layout reader as the text of a layout file. Whatever the bytes,
// the reader must give a widget tree or null, never crash, leak or overflow its stack.
#include <cstddef>
#include <cstdint>
#include <string>

#include "stage.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The reader's one log line per bad file is the expected answer here, not news.
    stage::setLogHook([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    stage::ui::LayoutReader::widgetFromJsonString(text, "fuzz.json");
    // The tree is autoreleased, as in a frame; the frame's end frees it.
    stage::AutoreleasePool::getInstance()->clear();
    return 0;
}
