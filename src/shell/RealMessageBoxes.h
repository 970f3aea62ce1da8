/*
 * Declares the message boxes, each shown modally over the active window with its text read as
 * plain text.
 */
#pragma once

#include "MessageBoxes.h"

// Message boxes shown with QMessageBox over the active window.
class RealMessageBoxes : public MessageBoxes {
public:
    bool Question(const QString& title, const QString& text) override;
    void Information(const QString& title, const QString& text) override;
    // Returns the index of the clicked caption in buttons, or -1 when Escape closes the box.
    int Choose(const QString& title, const QString& text, const QStringList& buttons) override;
    void InformationWithDetails(const QString& title, const QString& text,
                                const QString& details) override;
    void About(const QString& title, const QString& text) override;
};
