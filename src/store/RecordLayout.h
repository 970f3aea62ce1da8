#pragma once

// Where each field of a record lies in the data files: offsets from the record's first byte,
// and the size of the fixed part that precedes any free-length text. Text fields are
// FixedText::Width (50) bytes; numbers are little-endian.
namespace GlassLayout {
constexpr int Name = 0;  // then Cursor, OpacityMap, Shadow, Highlight, Zoom, Animation and
                         // HelpTopic, 50 bytes each
constexpr int HotSpotID = 400;
constexpr int DisplayTextLength = 401;
constexpr int FixedSize = 405;
}  // namespace GlassLayout

namespace IngredientLayout {
constexpr int Name = 0;
constexpr int Ounces = 50;
constexpr int Action = 51;
constexpr int Color = 52;
constexpr int Opacity = 56;
constexpr int ParentItem = 57;  // then Shadow, Highlight, Cursor, Zoom, Animation and
                                // HelpTopic, 50 bytes each
constexpr int HotSpotID = 407;
constexpr int DisplayTextLength = 408;
constexpr int FixedSize = 412;
}  // namespace IngredientLayout

namespace RecipeLayout {
constexpr int Name = 0;
constexpr int Category = 50;
constexpr int Glass = 51;
constexpr int Level = 101;
constexpr int InstructionsLength = 102;
constexpr int LineCount = 106;
constexpr int FixedSize = 110;
}  // namespace RecipeLayout

// One ingredient line of a recipe.
namespace LineLayout {
constexpr int Name = 0;
constexpr int Amount = 50;
constexpr int Priority = 51;
constexpr int Size = 52;
}  // namespace LineLayout

namespace HelpTopicLayout {
constexpr int Name = 0;
constexpr int DataLength = 50;
constexpr int FixedSize = 54;
}  // namespace HelpTopicLayout

namespace ImageLayout {
constexpr int Deleted = 0;
constexpr int Name = 1;
constexpr int Left = 51;
constexpr int Top = 55;
constexpr int Width = 59;
constexpr int Height = 63;
constexpr int IsCursor = 67;
constexpr int IsTransparent = 68;
constexpr int DataLength = 69;
constexpr int FixedSize = 73;
}  // namespace ImageLayout
