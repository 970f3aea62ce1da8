#pragma once

#include <QColor>
#include <optional>

class ColorDialog {
public:
    virtual ~ColorDialog() = default;
    // The chosen colour, or nothing when the user cancelled.
    virtual std::optional<QColor> GetColor(const QColor& initial) = 0;
};
