/*
 * Turns the argument list into one start option; the size check comes first, so at(1) always has
 * an element.
 */
#include "app/CommandLine.h"

#include "resources/PanelStrings.h"

StartOption CommandLine::parse(const QStringList& arguments) {
    if (arguments.size() < 2)
        return StartOption::None;
    const QString& first = arguments.at(1);
    if (first == PanelText::switchCopy)
        return StartOption::Copy;
    if (first == PanelText::switchDebug)
        return StartOption::Debug;
    return StartOption::Unknown;
}
