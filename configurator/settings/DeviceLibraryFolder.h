#pragma once

#include <QString>

// The folder of the device libraries: "plugins" beside the program.
QString deviceLibraryFolder();
