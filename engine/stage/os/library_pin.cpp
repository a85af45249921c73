#include "stage/os/library_pin.h"

#ifdef GLIMMERLY_PIN_LIBRARIES
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace stage {

int pinLoadedLibraries() {
#ifdef GLIMMERLY_PIN_LIBRARIES
    std::vector<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && info->dlpi_name[0] == '/')
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &paths);
    int pinned = 0;
    for (const std::string& path : paths) {
        // RTLD_NOLOAD only looks the library up; RTLD_NODELETE then keeps it past its last
        // dlclose. The handle is never closed, on purpose.
        if (dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) ++pinned;
    }
    return pinned;
#else
    return 0;
#endif
}

}  // namespace stage
