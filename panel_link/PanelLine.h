#pragma once

#include "ComErrorBox.h"
#include "LineIndexes.h"
#include "PanelMaster.h"
#include "PanelPort.h"

#include <cstdint>

// One panel port with its Modbus master and its "Ошибка COM" box: the library's port of the process, or a
// line of its own for a program that polls several lines at once.
class PanelLine {
public:
    // Closes any open port first and opens `portName` (null: an empty name) with the record's indexes; the
    // master takes requests again after a cut-short.
    std::int32_t open(const char16_t* portName, const LineIndexes& indexes);
    // Closes the port; the master takes requests again after a cut-short.
    void close();

    ComErrorBox& box() { return box_; }
    PanelPort& port() { return port_; }
    PanelMaster& master() { return master_; }

private:
    ComErrorBox box_;
    PanelPort port_{box_};
    PanelMaster master_{port_};
};
