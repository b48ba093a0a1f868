#pragma once
// The picture in a table row's first column: an index into the row icon list, or none.

enum class RowIcon { none = -1, changed = 0, readOnly = 1, mismatch = 2 };
