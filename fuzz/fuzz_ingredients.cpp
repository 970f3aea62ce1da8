// libFuzzer target: the ingredients file parser, then a save and reload of what it kept.
#include <cstddef>
#include <cstdint>

#include "Database.h"
#include "FuzzSupport.h"
#include "IngredientTreeOrder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Saved as the saver writes them, parents before their children.
    FuzzSupport::CheckRoundTrip<Ingredient>(
        input,
        [](const QByteArray& bytes, auto& into) { return Database::ParseIngredients(bytes, into); },
        [](const KeyedCollection<Ingredient>& records) {
            std::vector<const Ingredient*> order;
            for (const auto& place : IngredientTreeOrder::Build(records))
                order.push_back(place.record);
            return order;
        });
    return 0;
}
