// The largest file each reader takes; the README's file-format section states the same.
#pragma once
#include <cstddef>

namespace tshost::limits {

constexpr size_t kMiB = size_t(1) << 20;
constexpr size_t kPrefsFile = 64 * kMiB;  // about 1.5 million stored entries
constexpr size_t kStringTable = 4 * kMiB;
constexpr size_t kLayoutFile = 4 * kMiB;
constexpr size_t kIconFile = 16 * kMiB;

}  // namespace tshost::limits
