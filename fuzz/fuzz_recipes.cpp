// libFuzzer target: the recipes file parser, then a save and reload of what it kept.
#include <cstddef>
#include <cstdint>

#include "Database.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    FuzzSupport::CheckRoundTrip<Recipe>(input, [](const QByteArray& bytes, auto& into) {
        return Database::ParseRecipes(bytes, into);
    });
    return 0;
}
