#pragma once
#include <charconv>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One line of a recipe file (pictures, sounds): a keyword, then plain words
// and key=value attributes; a word starting with # begins a comment. Errors
// are thrown as `Error(lineNumber, message)`, the reader's own error type.
struct RecipeAttribute {
    std::string key;
    std::string value;
    bool used = false;
};

template <class Error>
struct RecipeLine {
    int number = 0;
    std::string keyword;
    std::vector<std::string> words;
    std::vector<RecipeAttribute> attributes;

    [[noreturn]] void Fail(const std::string& message) const { throw Error(number, message); }

    RecipeAttribute* Find(std::string_view key) {
        for (auto& a : attributes)
            if (a.key == key) {
                a.used = true;
                return &a;
            }
        return nullptr;
    }
    void RejectUnused() const {
        for (auto& a : attributes)
            if (!a.used) Fail("unknown attribute '" + a.key + "' for " + keyword);
    }

    // Splits each line of `text` in turn, numbered from 1, and hands it to
    // `handle`, blank and comment lines too (their keyword is empty). A line
    // longer than `maxBytes` is an error; a CR before the newline is dropped.
    template <class Handle>
    static void EachLine(std::string_view text, size_t maxBytes, Handle&& handle) {
        int number = 0;
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            ++number;
            std::string_view raw = text.substr(start, end - start);
            if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
            if (raw.size() > maxBytes) throw Error(number, "line longer than " + std::to_string(maxBytes) + " bytes");
            RecipeLine line = Split(raw, number);
            handle(line);
            start = end + 1;
        }
    }

    static RecipeLine Split(std::string_view text, int number) {
        RecipeLine line;
        line.number = number;
        size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
            if (i >= text.size() || text[i] == '#') break;
            size_t start = i;
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
            std::string word(text.substr(start, i - start));
            if (line.keyword.empty()) {
                line.keyword = word;
                continue;
            }
            size_t eq = word.find('=');
            if (eq == std::string::npos) {
                line.words.push_back(word);
                continue;
            }
            if (eq == 0) line.Fail("attribute without a name: '" + word + "'");
            std::string key = word.substr(0, eq);
            for (auto& a : line.attributes)
                if (a.key == key) line.Fail("attribute '" + key + "' given twice");
            line.attributes.push_back({key, word.substr(eq + 1)});
        }
        return line;
    }

    // A finite number (a leading + is allowed); `what` names it in the error.
    float Number(std::string_view text, std::string_view what) const {
        float value = 0;
        const char* first = text.data();
        const char* last = text.data() + text.size();
        if (!text.empty() && *first == '+') ++first;
        auto [ptr, ec] = std::from_chars(first, last, value);
        if (text.empty() || ec != std::errc() || ptr != last || !std::isfinite(value))
            Fail(std::string("'").append(text).append("' is not a number (").append(what).append(")"));
        return value;
    }
};

}  // namespace engine
