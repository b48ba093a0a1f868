/*
 * Reads the 28 elements in blocks of 10, 10 and 8; one failed block marks the whole snapshot
 * disconnected, though the blocks after it are still read.
 */
#include "SimulatorSource.h"

#include "VKP417DLL.h"

#include <algorithm>

ArchiveSnapshot SimulatorSource::snapshot() {
    constexpr int kBlock = 10;
    ArchiveSnapshot snapshot;
    snapshot.isConnected = 1;
    for (int first = 0; first < kElements; first += kBlock) {
        std::int32_t count = std::min(kBlock, kElements - first);
        if (dll_Function03_mult(address_, kFirstRegister + first, &count, snapshot.nValue + first, kBlock,
                                3) != 1)
            snapshot.isConnected = 0;
    }
    return snapshot;
}
