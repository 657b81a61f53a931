// The toolkit's widgets cannot be built while memory runs out: a widget whose construction
// fails part-way stays in the toolkit's list of every widget, and the next walk of that list
// crashes the program.  A dialog is therefore built only when the address space it may need is
// free.  Short of it, asking for the dialog fails with std::bad_alloc before anything of the
// toolkit is made, and the action that asked fails as it fails when memory runs out.
#pragma once

#include <cstddef>

namespace fw {

// What a dialog may need while it is built and shown, with room to spare: a message box about
// 2.5 MiB, a file dialog about 4 MiB beside the 8 MiB stack of the thread that lists its folder.
inline constexpr size_t kMessageBoxHeadroom = size_t(4) << 20;
inline constexpr size_t kFileDialogHeadroom = size_t(16) << 20;

// Throws std::bad_alloc unless `bytes` of address space can be had now.
void RequireHeadroom(size_t bytes);

}  // namespace fw
