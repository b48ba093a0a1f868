#pragma once
// The parameter table: one row per parameter row of the chosen version, nine columns (icon, name, tag,
// value, min., max., default, register, device value), over the value array. The device column shows the
// value last read from or written to the device. Also keeps the unsaved-changes mark.

#include "DeviceLibraryContents.h"
#include "table/RowIcon.h"
#include "table/ValueArray.h"

#include <QAbstractTableModel>
#include <QColor>

#include <optional>
#include <string>
#include <vector>

class ParameterModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { iconColumn, nameColumn, tagColumn, valueColumn, minColumn, maxColumn, defaultColumn, addressColumn,
                  deviceColumn, kColumnCount };
    static constexpr int kColumnWidths[kColumnCount] = {22, 320, 45, 70, 55, 55, 55, 50, 70};
    static constexpr QColor kBackground{255, 255, 245};
    // The value of a row outside its limits is painted as the editor paints a rejected text.
    static constexpr QColor kOutsideLimitsBackground{247, 172, 181};

    // Every value at its row's default, every mark 0, icons at rest, device column empty.
    ParameterModel(std::vector<ParameterRow> rows, std::u16string shortName, QObject* owner = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const std::vector<ParameterRow>& parameters() const { return rows_; }
    const ParameterRow& parameter(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
    const std::u16string& shortName() const { return shortName_; }
    const ValueArray& values() const { return values_; }
    const _tagSTRUCT_VALUE& value(int row) const { return values_.at(static_cast<std::size_t>(row)); }
    RowIcon rowIcon(int row) const { return icons_.at(static_cast<std::size_t>(row)); }
    QString deviceText(int row) const { return deviceTexts_.at(static_cast<std::size_t>(row)); }
    // The raw value the device column shows; none while it is empty.
    std::optional<std::int32_t> deviceValue(int row) const { return deviceValues_.at(static_cast<std::size_t>(row)); }
    // Whether the row's value lies outside its limits (a file or the device can bring such values in).
    bool outsideLimits(int row) const;
    // Whether a row that writes would send a value outside its limits.
    bool writableOutsideLimits() const;
    // The value text of `raw` in the scale of `row`.
    QString text(int row, std::int32_t raw) const;

    void setValue(int row, std::int32_t value, std::int32_t mark);
    // The device column shows `raw`; clearDeviceText empties it.
    void setDeviceValue(int row, std::int32_t raw);
    void clearDeviceText(int row);
    void setRowIcon(int row, RowIcon icon);
    // Read-only rows rest with the read-only icon, the others with none.
    void restRowIcon(int row);
    // The factory defaults: values at their defaults, marks 0, device column empty, icons at rest.
    void resetToDefaults();

    bool unsaved() const { return unsaved_; }
    void setUnsaved(bool unsaved) { unsaved_ = unsaved; }

private:
    void changed(int row, int first, int last);

    std::vector<ParameterRow> rows_;
    std::u16string shortName_;
    ValueArray values_;
    std::vector<RowIcon> icons_;
    std::vector<QString> deviceTexts_;
    std::vector<std::optional<std::int32_t>> deviceValues_;
    bool unsaved_ = false;
};
