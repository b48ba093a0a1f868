#include "GraphScales.h"

#include "PanelStrings.h"
#include "VKP417DLL.h"

#include <algorithm>

namespace {

constexpr int kGroupFirstRows[] = {0, 4, 7, 14, 17, 37, 40, 43};
constexpr int kGroupSize = 3;
constexpr int kMaximumDigits = 6;

GraphScaleResult scaleOf(const std::vector<_tagSTRUCT_DATA>& records, int measurement) {
    GraphScaleResult scale;
    scale.divisor = dll_nMeasureInfo[measurement].nDivisor;
    for (const _tagSTRUCT_DATA& record : records) {
        scale.max = std::max(scale.max, record.nValue[measurement]);
        scale.min = std::min(scale.min, record.nValue[measurement]);
    }
    scale.maxText = QString::asprintf(PanelText::browserMaximumFormat.toUtf8().constData(), kMaximumDigits,
                                      double(float(scale.max) / float(scale.divisor)));
    return scale;
}

} // namespace

int GraphScales::group(int measurement) {
    for (int first : kGroupFirstRows)
        if (measurement >= first && measurement < first + kGroupSize)
            return first;
    return -1;
}

GraphScales::Result GraphScales::compute(const std::vector<_tagSTRUCT_DATA>& records, const Selection& selection) {
    Result result;
    if (records.empty())
        return result;
    for (size_t k = 0; k < selection.size(); ++k)
        if (selection[k] >= 0)
            result[k] = scaleOf(records, selection[k]);
    for (size_t k = 0; k < selection.size(); ++k) {
        const int shared = selection[k] >= 0 ? group(selection[k]) : -1;
        if (shared < 0)
            continue;
        for (size_t other = 0; other < selection.size(); ++other)
            if (selection[other] >= 0 && group(selection[other]) == shared)
                result[k].max = std::max(result[k].max, result[other].max);
    }
    return result;
}
