#pragma once
// Where the archive writer takes the panel's current values from. Called on the writer's thread; the
// implementation hands out one consistent snapshot (the poll that last completed).

#include "archive/ArchiveSnapshot.h"

class IArchiveSource {
public:
    virtual ~IArchiveSource() = default;
    virtual ArchiveSnapshot snapshot() = 0;
};
