#pragma once

#include "ColorDialog.h"

// The colour dialog, with QColorDialog.
class RealColorDialog : public ColorDialog {
public:
    std::optional<QColor> GetColor(const QColor& initial) override;
};
