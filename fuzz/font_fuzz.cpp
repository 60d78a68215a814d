// Font files: any bytes where the interface font is expected. The font is
// checked and refused, or measured, kerned and drawn into its atlas.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/ui/Font.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    namespace fs = std::filesystem;
    static const fs::path file = [] {
        std::error_code error;
        fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
        return base / ("skyloop-fuzz-font-" + std::to_string(getpid()) + ".ttf");
    }();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    engine::Font::UseFaces(engine::FontStyle::Regular, {{file.string(), 0}});
    engine::Font& font = engine::Font::Get(engine::FontStyle::Regular);
    const char32_t sample[] = {U'A', U'V', U'a', U'g', U'é', U'Ж', U'0', U'?', U' '};
    for (char32_t c : sample) {
        font.Advance(c);
        font.Kerning(c, U'V');
        font.Glyph(c);
    }
    return 0;
}
