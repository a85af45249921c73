// What the GL textures deleted since the driver last let go of their storage held.
//
// Software GL (llvmpipe) keeps a pool of scenes, its batches of work for one framebuffer each,
// and a scene keeps a reference to every texture it drew with or into until the scene is used
// again. The pool grows when frames queue canvas after canvas faster than they are rasterized;
// later frames then use only its first scenes, so the others keep the pictures and canvases of
// some moment long ago, deleted since, for good: a screen change left the last screen's
// canvases and backgrounds resident, and a long game piled up tens of MiB of them.
#pragma once

#include <cstddef>

namespace stage {
namespace retired_storage {

// A texture of this many bytes was deleted.
void add(size_t bytes);
// The bytes deleted since the last take, and starts counting again.
size_t take();
size_t pending();

}  // namespace retired_storage
}  // namespace stage
