#pragma once

#include <QString>

// Free texts (instructions, display texts) between the records and the multi-line text boxes.
// The data files keep Windows line breaks; the text boxes work with bare line feeds.
namespace TextBoxText {

// A stored text as the text box shows it.
QString ForTextBox(const QString& stored);

// What the user typed, as the record keeps it: every line break a CR LF.
QString ForRecord(const QString& typed);

}  // namespace TextBoxText
