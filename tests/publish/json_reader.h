#pragma once
// A strict little JSON reader for the tests: what Home Assistant's parser would refuse (a raw
// control character in a string, a bad escape, text after the document) reads as nothing.

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zek::publish::test {

struct JsonValue {
    enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
    Kind kind = Kind::kNull;
    std::string text;  // a string's value
    double number = 0;
    bool flag = false;
    std::vector<std::string> keys;  // an object's keys, in the order of `items`
    std::vector<JsonValue> items;  // an array's items or an object's values

    const JsonValue* Field(std::string_view key) const {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == key) return &items[i];
        }
        return nullptr;
    }
};

class JsonReader {
public:
    static std::optional<JsonValue> Read(std::string_view text) {
        JsonReader reader(text);
        std::optional<JsonValue> value = reader.Value();
        reader.SkipSpace();
        if (!value || reader.at_ != text.size()) return std::nullopt;
        return value;
    }

private:
    explicit JsonReader(std::string_view text) : text_(text) {}

    void SkipSpace() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' ||
                                      text_[at_] == '\r' || text_[at_] == '\t')) {
            ++at_;
        }
    }
    bool Take(char c) {
        SkipSpace();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool TakeWord(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    std::optional<JsonValue> Value() {
        SkipSpace();
        if (at_ >= text_.size()) return std::nullopt;
        JsonValue value;
        const char c = text_[at_];
        if (c == '{') return Object();
        if (c == '[') return Array();
        if (c == '"') {
            std::optional<std::string> text = String();
            if (!text) return std::nullopt;
            value.kind = JsonValue::Kind::kString;
            value.text = *text;
            return value;
        }
        for (const bool flag : {true, false}) {
            if (TakeWord(flag ? "true" : "false")) {
                value.kind = JsonValue::Kind::kBool;
                value.flag = flag;
                return value;
            }
        }
        if (TakeWord("null")) return value;
        const std::string rest(text_.substr(at_));
        char* end = nullptr;
        value.number = std::strtod(rest.c_str(), &end);
        if (end == rest.c_str()) return std::nullopt;
        at_ += static_cast<std::size_t>(end - rest.c_str());
        value.kind = JsonValue::Kind::kNumber;
        return value;
    }

    std::optional<JsonValue> Object() {
        JsonValue object;
        object.kind = JsonValue::Kind::kObject;
        Take('{');
        if (Take('}')) return object;
        do {
            SkipSpace();
            std::optional<std::string> key = String();
            if (!key || object.Field(*key) != nullptr || !Take(':')) return std::nullopt;
            std::optional<JsonValue> item = Value();
            if (!item) return std::nullopt;
            object.keys.push_back(*key);
            object.items.push_back(std::move(*item));
        } while (Take(','));
        if (!Take('}')) return std::nullopt;
        return object;
    }

    std::optional<JsonValue> Array() {
        JsonValue array;
        array.kind = JsonValue::Kind::kArray;
        Take('[');
        if (Take(']')) return array;
        do {
            std::optional<JsonValue> item = Value();
            if (!item) return std::nullopt;
            array.items.push_back(std::move(*item));
        } while (Take(','));
        if (!Take(']')) return std::nullopt;
        return array;
    }

    std::optional<std::string> String() {
        if (at_ >= text_.size() || text_[at_] != '"') return std::nullopt;
        ++at_;
        std::string text;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') return text;
            if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
            if (c != '\\') {
                text += c;
                continue;
            }
            if (at_ >= text_.size()) return std::nullopt;
            const char escaped = text_[at_++];
            const std::string_view simple = "\"\\/bfnrt";
            const std::string_view meant = "\"\\/\b\f\n\r\t";
            if (const std::size_t which = simple.find(escaped); which != std::string_view::npos) {
                text += meant[which];
            } else if (escaped == 'u' && at_ + 4 <= text_.size()) {
                const std::string digits(text_.substr(at_, 4));
                char* end = nullptr;
                const unsigned long code = std::strtoul(digits.c_str(), &end, 16);
                at_ += 4;
                // Our writer escapes only control characters.
                if (end != digits.c_str() + 4 || code >= 0x80) return std::nullopt;
                text += static_cast<char>(code);
            } else {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace zek::publish::test
