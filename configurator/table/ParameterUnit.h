#pragma once
// The unit of a parameter row. The device libraries carry no unit field: a description names it at the end
// of its first sentence (", с.", ", А.", ", % от номинального тока."), which is where it is taken from.

#include "DeviceLibraryContents.h"

#include <QString>

// The unit of `row`; empty when its description names none.
QString parameterUnit(const ParameterRow& row);
