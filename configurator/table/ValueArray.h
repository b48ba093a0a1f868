#pragma once
// The configurator's value of every parameter row: index-aligned with the plug-in's rows, the table's rows
// and the value block of a configuration file.

#include <cstdint>
#include <vector>

struct _tagSTRUCT_VALUE {
    std::int32_t nMark;  // 1 after a change in the table or a single read; 0 after a table read, write or load
    std::int32_t nValue; // raw units: the register value, signed
};

using ValueArray = std::vector<_tagSTRUCT_VALUE>;
