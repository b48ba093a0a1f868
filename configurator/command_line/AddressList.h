#pragma once
// A list of slave addresses as a person types it: "5", "1,3,5-8". Each address and each end of a range is
// a slave address (1 to 247, SlaveAddress); a range runs upwards; an address given twice is kept once, in
// the place it came first.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class AddressList {
public:
    static std::optional<std::vector<int>> parse(const QString& text);
};
