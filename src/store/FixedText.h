#pragma once

#include <QString>

// The 50-character text fields of the data files.
namespace FixedText {

constexpr int Width = 50;

// Removes leading and trailing spaces (only the space character).
QString TrimSpaces(const QString& text);

// Left-justified in 50 characters: the first 50 if longer, else padded with spaces.
QString Pad(const QString& text);

// Decodes a 50-byte field with the surrounding spaces removed, decoding only what is kept.
QString Decode(const char* field);
// The part of a 50-byte field left after removing surrounding spaces: [*begin, *end).
void TrimmedRange(const char* field, qsizetype* begin, qsizetype* end);

// Encodes a 50-character field into out[0..49].
void Put(const QString& text, char* out);

// The form a name takes once saved and loaded again: characters the code page cannot hold
// turned into "?", the first 50 characters, spaces trimmed. Two names are the same name
// exactly when their stored forms are.
QString StoredForm(const QString& text);

}  // namespace FixedText
