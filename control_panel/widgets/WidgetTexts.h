#pragma once

#include <QString>

// Texts the panel's widgets draw themselves.
namespace WidgetTexts {

inline const QString kChartFullLabel = QStringLiteral("100%");
inline const QString kChartRow66Label = QStringLiteral("66%");

} // namespace WidgetTexts
