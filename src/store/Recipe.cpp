#include "Recipe.h"

#include <algorithm>
#include <vector>

#include "ByteOrder.h"
#include "DataReader.h"
#include "DataWriter.h"
#include "FixedText.h"
#include "LineOrder.h"
#include "NewUniqueKey.h"
#include "RecordLayout.h"

namespace {

using LinePtr = std::shared_ptr<RecipeIngredient>;

}  // namespace

Recipe::~Recipe() { RecipeIngredients.Clear(); }

bool Recipe::LoadFromFile(DataReader& file) {
    const qint64 start = file.Position();
    const char* fixed = file.Take(FixedSize);
    if (!fixed) return false;
    Name = FixedText::Decode(fixed + RecipeLayout::Name);
    Level = static_cast<quint8>(fixed[RecipeLayout::Level]);
    Category = static_cast<quint8>(fixed[RecipeLayout::Category]);
    Glass = file.SharedFixedText(fixed + RecipeLayout::Glass);
    // Read before the instructions: the next read may move the bytes fixed points at.
    const qint32 m = ByteOrder::Int32At(fixed + RecipeLayout::LineCount);
    if (!file.ReadText(ByteOrder::Int32At(fixed + RecipeLayout::InstructionsLength), Instructions))
        return false;

    if (m < 0) {
        file.SetError(QStringLiteral("ingredient line count %1 is negative at offset %2")
                          .arg(m)
                          .arg(start + RecipeLayout::LineCount));
        return false;
    }
    if (qint64(m) * RecipeIngredient::RecordSize > file.Remaining()) {
        file.SetError(
            QStringLiteral("%1 ingredient lines need %2 bytes, only %3 are left at offset %4")
                .arg(m)
                .arg(qint64(m) * RecipeIngredient::RecordSize)
                .arg(file.Remaining())
                .arg(file.Position()));
        return false;
    }

    RecipeIngredients.Clear();
    // Recipes have a few lines: keep the pointers on the stack unless there are many. The
    // lines themselves share one allocation (each pointer aliases its element of the block):
    // a large database has hundreds of thousands of them.
    LinePtr few[16];
    std::vector<LinePtr> many;
    LinePtr* lines = few;
    if (m > 16) {
        many.resize(static_cast<size_t>(m));
        lines = many.data();
    }
    if (m > 0) {
        const auto block = std::make_shared<RecipeIngredient[]>(static_cast<size_t>(m));
        for (qint32 i = 0; i < m; ++i) {
            lines[i] = LinePtr(block, &block[i]);
            if (!lines[i]->LoadFromFile(file)) return false;
        }
    }
    SortLinesByPriority(lines, static_cast<size_t>(m));
    RecipeIngredients.Reserve(m);
    for (qint32 i = 0; i < m; ++i) {
        LinePtr& line = lines[i];
        // A key is random; should two ever collide, the line gets a new one rather than
        // being lost.
        line->ThisKey = file.LineKey(i);
        while (!RecipeIngredients.Add(line, line->ThisKey)) line->ThisKey = NewUniqueKey();
    }
    return true;
}

bool Recipe::SaveToFile(DataWriter& file) const {
    char fixed[FixedSize] = {};
    FixedText::Put(Name, fixed + RecipeLayout::Name);
    fixed[RecipeLayout::Category] = static_cast<char>(Category);
    file.PutSharedFixedText(Glass, fixed + RecipeLayout::Glass);
    fixed[RecipeLayout::Level] = static_cast<char>(Level);
    ByteOrder::PutInt32(fixed + RecipeLayout::InstructionsLength,
                        static_cast<qint32>(Instructions.size()));
    ByteOrder::PutInt32(fixed + RecipeLayout::LineCount, RecipeIngredients.Count());
    if (!file.Write(fixed, FixedSize)) return false;
    if (!file.WriteText(Instructions)) return false;
    bool ok = true;
    for (const auto& line : RecipeIngredients) {
        if (!line->SaveToFile(file)) ok = false;
    }
    return ok;
}

double Recipe::TotalOunces(const KeyedCollection<Ingredient>& colIngredients) const {
    double total = 0;
    for (const auto& line : RecipeIngredients) {
        const auto ingredient = colIngredients.Item(line->Name);
        if (ingredient && ingredient->Ounces()) total += line->Amount;
    }
    return total;
}
