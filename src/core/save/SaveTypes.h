// Nullable member shapes of the saved records: the file can hold null for any string or array, and a record
// may be shared (the selected helicopter is also a `jets` entry), so records are held by shared_ptr.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sky {

using NullableString = std::optional<std::string>;
template <class T>
using NullableArray = std::optional<std::vector<T>>;

}  // namespace sky
