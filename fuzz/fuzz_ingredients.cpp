// libFuzzer target: the ingredients file parser, then a save and reload of what it kept.
#include <cstddef>
#include <cstdint>

#include "Database.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    FuzzSupport::CheckRoundTrip<Ingredient>(input, [](const QByteArray& bytes, auto& into) {
        return Database::ParseIngredients(bytes, into);
    });
    return 0;
}
