// The skins catalogue: any text is read or refused with a SkinCatalogueError.
#include "skins/SkinCatalogue.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    try {
        ParseSkinCatalogue(fuzz::Text(data, size), "skins.xml");
    } catch (const SkinCatalogueError&) {
    }
    return 0;
}
