/*
 * Serves the parameter rows to Qt table views and holds the state that runs parallel to them:
 * values with marks, icons, and device texts with their raw values. These containers get their
 * size from rows_ in the constructor and are indexed by row with at(), so a bad row throws instead
 * of reading past the end. Setters store first and then emit dataChanged for the cell they
 * touched. The unsaved mark is separate: no setter of a row changes it, so callers set it
 * themselves.
 */
#include "table/ParameterModel.h"

#include "resources/ConfiguratorResources.h"
#include "resources/ConfiguratorStrings.h"
#include "table/ValueText.h"

// rows_ is declared first and therefore initialised first; the other containers must take their
// size from it, not from the moved-from parameter.
ParameterModel::ParameterModel(std::vector<ParameterRow> rows, std::u16string shortName, QObject* owner)
    : QAbstractTableModel(owner), rows_(std::move(rows)), shortName_(std::move(shortName)),
      values_(rows_.size()), icons_(rows_.size(), RowIcon::none), deviceTexts_(rows_.size()),
      deviceValues_(rows_.size()) {
    for (int row = 0; row < rowCount(); ++row) {
        // The record holds the mark before the value, the reverse of the argument order of
        // setValue().
        values_[static_cast<std::size_t>(row)] = {0, parameter(row).defaultValue};
        restRowIcon(row);
    }
}

int ParameterModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows: a valid parent must give 0, or views could take cells for tree
    // nodes.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ParameterModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QString ParameterModel::text(int row, std::int32_t raw) const {
    return valueText(raw, parameter(row).divisor);
}

bool ParameterModel::outsideLimits(int row) const {
    const std::int32_t raw = value(row).nValue;
    // Both limits belong to the range: with 1 to 600, the values 1 and 600 pass, while 0 and 601
    // are outside.
    return raw < parameter(row).min || raw > parameter(row).max;
}

bool ParameterModel::writableOutsideLimits() const {
    for (int row = 0; row < rowCount(); ++row)
        if (parameter(row).readOnly == 0 && outsideLimits(row))
            return true;
    return false;
}

QVariant ParameterModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int row = index.row();
    const ParameterRow& p = parameter(row);
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case nameColumn: return QString::fromStdU16String(p.name);
        case tagColumn: return QString::fromStdU16String(p.tag);
        case valueColumn: return text(row, value(row).nValue);
        case minColumn: return text(row, p.min);
        case maxColumn: return text(row, p.max);
        case defaultColumn: return text(row, p.defaultValue);
        case addressColumn: return QString::number(p.address);
        case deviceColumn: return deviceText(row);
        default: return {};
        }
    case Qt::DecorationRole:
        // RowIcon::none is -1 and must not reach the array index below.
        if (index.column() == iconColumn && rowIcon(row) != RowIcon::none)
            return ConfiguratorResources::icon(ConfiguratorResources::kRowIcons[static_cast<int>(rowIcon(row))]);
        return {};
    case Qt::TextAlignmentRole:
        return index.column() == nameColumn ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    case Qt::BackgroundRole:
        // Read-only rows are painted too, although writableOutsideLimits() passes over them.
        return index.column() == valueColumn && outsideLimits(row) ? kOutsideLimitsBackground : kBackground;
    default:
        return {};
    }
}

QVariant ParameterModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    using namespace ConfiguratorText;
    // The order must follow the Column enum, since the section number is the index; the empty
    // first heading stands over the icons.
    const QString headings[kColumnCount] = {QString(), columnName,    columnTag,     columnValue,
                                            columnMin, columnMax,     columnDefault, columnAddress,
                                            QString::fromStdU16String(shortName_)};
    return section >= 0 && section < kColumnCount ? headings[section] : QVariant();
}

void ParameterModel::setValue(int row, std::int32_t value, std::int32_t mark) {
    values_.at(static_cast<std::size_t>(row)) = {mark, value};
    changed(row, valueColumn, valueColumn);
}

void ParameterModel::setDeviceValue(int row, std::int32_t raw) {
    // The text is formatted here once with the row's divisor. Text and raw value are set and
    // cleared together, so deviceText() and deviceValue() agree.
    deviceTexts_.at(static_cast<std::size_t>(row)) = text(row, raw);
    deviceValues_.at(static_cast<std::size_t>(row)) = raw;
    changed(row, deviceColumn, deviceColumn);
}

void ParameterModel::clearDeviceText(int row) {
    deviceTexts_.at(static_cast<std::size_t>(row)).clear();
    deviceValues_.at(static_cast<std::size_t>(row)).reset();
    changed(row, deviceColumn, deviceColumn);
}

void ParameterModel::setRowIcon(int row, RowIcon icon) {
    icons_.at(static_cast<std::size_t>(row)) = icon;
    changed(row, iconColumn, iconColumn);
}

void ParameterModel::restRowIcon(int row) {
    setRowIcon(row, parameter(row).readOnly != 0 ? RowIcon::readOnly : RowIcon::none);
}

void ParameterModel::resetToDefaults() {
    // Each row emits three separate dataChanged signals, for value, device and icon column. The
    // unsaved mark stays as it is.
    for (int row = 0; row < rowCount(); ++row) {
        setValue(row, parameter(row).defaultValue, 0);
        clearDeviceText(row);
        restRowIcon(row);
    }
}

// Both columns are inclusive, as dataChanged expects, so a single cell passes the same column
// twice.
void ParameterModel::changed(int row, int first, int last) {
    emit dataChanged(index(row, first), index(row, last));
}
